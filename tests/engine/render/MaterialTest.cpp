// Shader parameters: per-renderer blocks (matrices read back as written), the global
// "_Invert" as each camera sees it, and materials named in data.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/core/Error.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Parameters are set on a renderer's block, as a global value or in a material read from JSON, and
// the tests follow them to the draw item or camera pass they should reach. Blocks and materials
// are checked twice: once by reading them back, once in the drawn frame or in the JSON written out
// again. The shared sprite gives the draws a texture page of their own, which a material's texture
// can be told apart from.
class MaterialTest : public RenderTest {
protected:
    SpriteRef sprite = Sprite::FromTexture(
        std::make_shared<Texture>("page", Image(4, 4, {255, 255, 255, 255})), 4);
};

TEST_F(MaterialTest, PropertyBlocksReadBackWhatWasWrittenAndTravelWithTheDraw) {
    MakeCamera("Cam", {0, 0, -10}, 5);
    SpriteRenderer* r = MakeSprite("Masked", sprite, {});
    // Rotation, uneven scale and translation together make the matrix asymmetric, so a transposed
    // copy would not compare equal.
    Matrix4 inverse = Matrix4::TRS({1, 2, 0}, 30, {2, 0.5f, 1}).Inverse();

    // Read, change, write back: what a mask does each frame.
    MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    // Set by id here and read by name below: both must lead to the same entry.
    block.SetMatrix(ShaderProperty::ToId("_MaskTransformInverse"), inverse);
    block.SetVector("_MainTex_ST", {3, 1, 0.5f, 0});
    block.SetFloat("_Strength", 0.25f);
    r->SetPropertyBlock(block);

    // A fresh block, so what is read below can only have come from the renderer.
    MaterialPropertyBlock again;
    r->GetPropertyBlock(again);
    EXPECT_EQ(again.GetMatrix("_MaskTransformInverse"), inverse);
    EXPECT_EQ(again.GetVector("_MainTex_ST"), (Vec4{3, 1, 0.5f, 0}));
    EXPECT_FLOAT_EQ(again.GetFloat("_Strength"), 0.25f);
    // A name set as one kind does not read as another.
    EXPECT_FLOAT_EQ(again.GetFloat("_MainTex_ST", -1), -1);
    EXPECT_EQ(again.GetMatrix("_Missing"), Matrix4::Identity());

    const DrawItem& item = Draw().passes.at(0).items.at(0);
    EXPECT_EQ(item.parameters.GetMatrix("_MaskTransformInverse"), inverse);
    EXPECT_EQ(item.parameters, again);

    // Setting a value again replaces it; an empty block removes them all.
    again.SetFloat("_Strength", 1);
    // "_Strength" was already in the block, so the count stays at three instead of growing to
    // four.
    r->SetPropertyBlock(again);
    EXPECT_EQ(Draw().passes[0].items[0].parameters.values().size(), 3u);
    r->SetPropertyBlock({});
    EXPECT_TRUE(Draw().passes[0].items[0].parameters.isEmpty());
}

TEST_F(MaterialTest, GlobalInvertReachesEveryCameraThatHonoursIt) {
    Camera* world = MakeCamera("World", {0, 0, -10}, 5);
    Camera* gui = MakeCamera("Gui", {0, 0, -10}, 5);
    // The higher depth fixes the pass order: World is pass 0 and Gui, which opts out of the
    // inversion, is pass 1.
    gui->depth = 1;
    gui->honoursInvert = false;
    MakeSprite("Figure", sprite, {});

    const RenderFrame& plain = Draw();
    EXPECT_FALSE(plain.passes.at(0).inverted());
    EXPECT_FALSE(plain.passes.at(1).inverted());

    Shader::SetGlobalFloat("_Invert", 1);
    const RenderFrame& inverted = Draw();
    EXPECT_EQ(inverted.passes.at(0).camera.get(), world);
    EXPECT_TRUE(inverted.passes[0].inverted());
    EXPECT_FALSE(inverted.passes[1].inverted());
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Invert"), 1);

    // The global value outlasts a frame, so it takes an explicit 0 to turn the inversion off
    // again.
    Shader::SetGlobalFloat("_Invert", 0);
    EXPECT_FALSE(Draw().passes[0].inverted());
}

TEST_F(MaterialTest, MaterialsFromDataAreSharedAndBadOnesNameTheProblem) {
    // The folder must exist before the PNG is saved into it, and the PNG before any material
    // naming it is read.
    std::filesystem::create_directories(data.path() / "textures");
    Image(2, 2, {255, 0, 0, 255}).SavePng((data.path() / "textures/red.png").string());
    // A failed read shows in two ways, a null material and an error in the context, and the bad
    // cases below check both.
    auto read = [](const Json& j, LoadContext& ctx) {
        MaterialPtr m;
        FieldTraits<MaterialPtr>::Read(m, j, ctx);
        return m;
    };
    LoadContext ctx("scenes/test.json");
    ctx.objectPath = "Cable";
    ctx.componentClass = "LineRenderer";
    ctx.PushField("material");

    // "texture" becomes the main texture, while the entries of "textures" are looked up by their
    // shader names. The kind of each parameter follows from its JSON value: a number, a list of 4
    // or 16 numbers, or a colour string.
    Json inline_ = Json::parse(R"({"shader": "SpriteMask", "blend": "Additive",
        "texture": "textures/red.png", "textures": {"_MaskTex": "textures/red.png"},
        "parameters": {"_MainTex_ST": [2, 1, 0, 0], "_Invert": 0, "_Color": "#ff000080",
                       "_MaskTransformInverse": [1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0, 0, 0, 0, 1]}})");
    MaterialPtr a = read(inline_, ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.errors()[0];
    ASSERT_TRUE(a);
    EXPECT_EQ(a->shader, &Shader::SpriteMask());
    EXPECT_EQ(a->blend, BlendMode::Additive);
    ASSERT_TRUE(a->mainTexture);
    EXPECT_EQ(a->mainTexture->width(), 2);
    EXPECT_TRUE(a->GetTexture("_MaskTex"));
    EXPECT_EQ(a->parameters.GetVector("_MainTex_ST"), (Vec4{2, 1, 0, 0}));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(a->parameters.GetColor("_Color").a, 128 / 255.0f, 1e-6);
    // Matrices are written row by row: the translation sits in the last column.
    Matrix4 m = a->parameters.GetMatrix("_MaskTransformInverse");
    EXPECT_EQ(m(0, 3), 5);
    EXPECT_EQ(m(1, 3), 6);
    // The same data gives the same material, so its renderers can share batches.
    EXPECT_EQ(read(inline_, ctx), a);
    // A plain string can name a shader, as here, or a material file, as below. Comparing the
    // pointers shows that both reads give one shared object.
    EXPECT_EQ(read(Json("SpriteMask"), ctx), read(Json("SpriteMask"), ctx));
    EXPECT_EQ(FieldTraits<MaterialPtr>::Write(a), inline_);

    // A material from a file is written back as its path, not as its contents, unlike the inline
    // one above.
    data.Write("materials/cable.json", R"({"shader": "Sprite", "texture": "textures/red.png"})");
    MaterialPtr file = read(Json("materials/cable.json"), ctx);
    ASSERT_TRUE(file);
    EXPECT_EQ(FieldTraits<MaterialPtr>::Write(file), Json("materials/cable.json"));
    // All the good reads share this context, so an error from any of them would show here.
    EXPECT_FALSE(ctx.failed());

    struct Case {
        Json value;
        const char* message;
    };
    const Case bad[] = {
        {Json("Glow"), "no shader named 'Glow'"},
        {Json::parse(R"({"shader": "Sprite", "blend": "Screen"})"), "'blend' must be"},
        {Json::parse(R"({"parameters": {"_Invert": true}})"), "parameter '_Invert' must be"},
        {Json::parse(R"({"texture": "textures/none.png"})"), "textures/none.png"},
        {Json::parse(R"({"colour": "#fff"})"), "no setting 'colour'"},
        {Json(3), "a material"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.value.dump());
        // Errors add up in a context, so each case gets its own and the count of one below belongs
        // to that case alone.
        LoadContext one("scenes/test.json");
        one.objectPath = "Cable";
        one.PushField("material");
        EXPECT_FALSE(read(c.value, one));
        ASSERT_EQ(one.errors().size(), 1u);
        EXPECT_NE(one.errors()[0].find(c.message), std::string::npos) << one.errors()[0];
        EXPECT_NE(one.errors()[0].find("material"), std::string::npos) << one.errors()[0];
    }
}

TEST_F(MaterialTest, ARendererDrawsWithItsMaterialAndTheSpritesPage) {
    MakeCamera("Cam", {0, 0, -10}, 5);
    SpriteRenderer* r = MakeSprite("Figure", sprite, {});
    auto mask = std::make_shared<Material>(Shader::SpriteMask(), "mask");
    // White differs from the sprite's page, so the texture of the item shows which of the two was
    // used.
    mask->mainTexture = Texture::White();
    r->material = mask;
    const DrawItem& item = Draw().passes.at(0).items.at(0);
    EXPECT_EQ(item.material, mask);
    // The sprite's page is what "_MainTex" samples, whatever the material says.
    EXPECT_EQ(item.texture, sprite->texture());
    // Without a material the renderer falls back to the shared default, so the item never carries
    // a null one here.
    r->material = nullptr;
    EXPECT_EQ(Draw().passes[0].items[0].material, Material::Default());
}

}  // namespace
