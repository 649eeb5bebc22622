// Sprites from atlas pages: trimmed borders and pivots give the drawn rectangle, flipping
// and negative scale mirror it about the pivot, and broken atlas files say what is wrong.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/core/Error.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::AtlasSprite;
using rendertest::ExpectNear;

namespace {

class SpriteTest : public RenderTest {
protected:
    SpriteTest() {
        // "figure": 20 x 30 visible pixels of a 30 x 40 drawing, trimmed 2 left, 4 bottom,
        // 8 right, 6 top; pivot at the drawing's bottom centre.
        rendertest::WriteAtlas(
            data, "people", 64, 64, 10,
            {{"figure", 4, 8, 20, 30, 2, 4, 8, 6, 0.5f, 0}, {"dot", 40, 40, 4, 4}});
        MakeCamera("Cam", {0, 0, -10}, 5);
    }
    // The drawn vertices of the pass's only item.
    std::vector<Vertex> Drawn() {
        const RenderFrame& frame = Draw();
        const DrawItem& item = frame.passes.at(0).items.at(0);
        return {frame.vertices.begin() + item.firstVertex,
                frame.vertices.begin() + item.firstVertex + item.vertexCount};
    }
    std::vector<Vec3> Corners() {
        std::vector<Vec3> out;
        for (const Vertex& v : Drawn()) out.push_back(v.position);
        return out;
    }
    // Every wanted corner is drawn, with its texture coordinate (in whatever order).
    static void ExpectSamePicture(const std::vector<Vertex>& got, const std::vector<Vertex>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (const Vertex& w : want) {
            bool found = false;
            for (const Vertex& g : got)
                found = found || ((g.position - w.position).magnitude() < 1e-4f &&
                                  (g.uv - w.uv).magnitude() < 1e-6f);
            EXPECT_TRUE(found) << "corner (" << w.position.x << ", " << w.position.y
                               << ") with uv (" << w.uv.x << ", " << w.uv.y << ") not drawn";
        }
    }
};

TEST_F(SpriteTest, TrimmedBordersAndPivotGiveTheMeasuredRectangle) {
    SpriteRef s = RenderAssets::FindSprite("atlases/people#figure");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect(), Rect(0, 0, 30, 40));
    EXPECT_EQ(s->trim(), (SpriteBorder{2, 4, 8, 6}));
    ExpectNear(Vec3(s->pivot()), {15, 0, 0});
    // Rows from the top in the file, from the bottom here: 64 - 8 - 30.
    EXPECT_EQ(s->textureRect(), Rect(4, 26, 20, 30));

    // The visible pixels relative to the pivot, in world units at 10 pixels per unit,
    // the same as ((left + rect x - pivot x) / ppu, ...) sized by the trimmed rectangle.
    Rect expected{(2 + 0 - 15) / 10.0f, (4 + 0 - 0) / 10.0f, (30 - 2 - 8) / 10.0f,
                  (40 - 4 - 6) / 10.0f};
    EXPECT_EQ(s->bounds(), expected);
    EXPECT_EQ(s->untrimmedBounds(), Rect(-1.5f, 0, 3, 4));

    // The renderer draws exactly that rectangle, moved and scaled by its transform.
    SpriteRenderer* r = MakeSprite("Figure", s, {1, 2, 0});
    r->transform()->SetLocalScale({2, 2, 1});
    ExpectNear(Corners()[0], {1 + 2 * expected.x, 2 + 2 * expected.y, 0});
    ExpectNear(Corners()[2], {1 + 2 * expected.xMax(), 2 + 2 * expected.yMax(), 0});
    EXPECT_EQ(r->bounds(), Rect::MinMax(1 + 2 * expected.x, 2 + 2 * expected.y,
                                        1 + 2 * expected.xMax(), 2 + 2 * expected.yMax()));

    // Texture coordinates cover the trimmed pixels, v counted from the top row.
    const RenderFrame& frame = Draw();
    const Vertex& bottomLeft = frame.vertices[frame.passes[0].items[0].firstVertex];
    EXPECT_FLOAT_EQ(bottomLeft.uv.x, 4 / 64.0f);
    EXPECT_FLOAT_EQ(bottomLeft.uv.y, 38 / 64.0f);
}

TEST_F(SpriteTest, NegativeScaleAndFlipMirrorAboutThePivot) {
    SpriteRef s = RenderAssets::FindSprite("atlases/people#figure");
    SpriteRenderer* r = MakeSprite("Figure", s, {1, 0, 0});
    const std::vector<Vertex> plain = Drawn();

    // The same picture reflected across x = 1 (the pivot's place): each corner of the
    // plain drawing, with its texture coordinate, appears at the reflected position.
    auto reflected = [&](float axisX) {
        std::vector<Vertex> out = plain;
        for (Vertex& v : out) v.position.x = 2 * axisX - v.position.x;
        return out;
    };

    r->transform()->SetLocalScale({-1, 1, 1});
    ExpectSamePicture(Drawn(), reflected(1));

    // Mirrored by a parent the same way.
    r->transform()->SetLocalScale({1, 1, 1});
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({1, 0, 0});
    parent->transform()->SetLocalScale({-1, 1, 1});
    r->transform()->SetParent(parent->transform(), false);
    r->transform()->SetLocalPosition({});
    ExpectSamePicture(Drawn(), reflected(1));

    // flipX mirrors in the sprite's own space: under the mirrored parent it cancels out.
    r->flipX = true;
    ExpectSamePicture(Drawn(), plain);

    // flipY mirrors across the pivot's horizontal line (here the sprite's foot).
    r->transform()->SetParent(nullptr, false);
    r->transform()->SetPosition({1, 0, 0});
    r->flipX = false;
    r->flipY = true;
    std::vector<Vertex> upsideDown = plain;
    for (Vertex& v : upsideDown) v.position.y = -v.position.y;
    ExpectSamePicture(Drawn(), upsideDown);
}

TEST_F(SpriteTest, BrokenReferencesAndAtlasFilesNameWhatIsWrong) {
    struct Case {
        const char* what;
        std::string json;  // written as atlases/bad.json (the PNG is 16 x 16)
        const char* message;
    };
    const std::string head =
        R"({"page": "bad.png", "width": 16, "height": 16, "pixelsPerUnit": 10, "sprites": [)";
    const Case cases[] = {
        {"rect outside the page",
         head +
             R"({"name": "a", "rect": [10, 10, 8, 8], "size": [8, 8], "trim": [0, 0, 0, 0], "pivot": [0.5, 0.5]}]})",
         "does not lie inside"},
        {"size that does not add up",
         head +
             R"({"name": "a", "rect": [0, 0, 8, 8], "size": [9, 8], "trim": [0, 0, 0, 0], "pivot": [0.5, 0.5]}]})",
         "plus the trimmed borders"},
        {"trim with three numbers",
         head +
             R"({"name": "a", "rect": [0, 0, 8, 8], "size": [8, 8], "trim": [0, 0, 0], "pivot": [0.5, 0.5]}]})",
         "sprite 'a': 'trim' must be a list of 4 numbers"},
        {"missing pivot",
         head + R"({"name": "a", "rect": [0, 0, 8, 8], "size": [8, 8], "trim": [0, 0, 0, 0]}]})",
         "sprite 'a': 'pivot' is missing"},
        {"twice the same name",
         head +
             R"({"name": "a", "rect": [0, 0, 8, 8], "size": [8, 8], "trim": [0, 0, 0, 0], "pivot": [0, 0]}, {"name": "a", "rect": [0, 0, 8, 8], "size": [8, 8], "trim": [0, 0, 0, 0], "pivot": [0, 0]}]})",
         "the name is used twice"},
        {"page of another size",
         R"({"page": "bad.png", "width": 32, "height": 16, "pixelsPerUnit": 10, "sprites": []})",
         "the page says 32x16 pixels but 'bad.png' has 16x16"},
        {"not JSON", "{\"page\": ", "not valid JSON"},
    };
    Image(16, 16).SavePng((data.path() / "atlases" / "bad.png").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.Write("atlases/bad.json", c.json);
        RenderAssets::ClearCache();
        try {
            RenderAssets::FindSprite("atlases/bad#a");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    auto errorOf = [](const char* reference) {
        try {
            RenderAssets::FindSprite(reference);
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(errorOf("atlases/people#nobody").find("has no sprite 'nobody'"), std::string::npos);
    EXPECT_NE(errorOf("people#figure").find("not of the form"), std::string::npos);
    EXPECT_NE(errorOf("atlases/absent#x").find("atlases/absent.json"), std::string::npos);
}

TEST_F(SpriteTest, SpriteFieldsReadReferencesAndReportBadOnesAtTheirField) {
    SpriteRef v;
    LoadContext ctx("scenes/test.json");
    ctx.objectPath = "Figure";
    ctx.componentClass = "SpriteRenderer";
    ctx.PushField("sprite");
    FieldTraits<SpriteRef>::Read(v, Json("atlases/people#dot"), ctx);
    EXPECT_FALSE(ctx.failed());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name(), "dot");
    EXPECT_EQ(FieldTraits<SpriteRef>::Write(v), Json("atlases/people#dot"));

    FieldTraits<SpriteRef>::Read(v, Json("atlases/people#ghost"), ctx);
    EXPECT_FALSE(v);
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("sprite"), std::string::npos) << ctx.errors()[0];
    EXPECT_NE(ctx.errors()[0].find("ghost"), std::string::npos) << ctx.errors()[0];
    FieldTraits<SpriteRef>::Read(v, Json(5), ctx);
    EXPECT_EQ(ctx.errors().size(), 2u);
}

}  // namespace

namespace {

// The pages the content tools bake load as they are, and every sprite's numbers add up.
class BakedAtlasTest : public EngineTest {};

TEST_F(BakedAtlasTest, EveryBakedPageLoadsWithItsSprites) {
    RenderAssets::ClearCache();
    std::vector<std::string> pages = DataPaths::List("atlases", ".json");
    ASSERT_FALSE(pages.empty()) << "no baked atlas pages in the data folders";
    for (const std::string& file : pages) {
        SCOPED_TRACE(file);
        std::string page = std::filesystem::path(file).stem().string();
        std::shared_ptr<const Atlas> atlas;
        ASSERT_NO_THROW(atlas = RenderAssets::FindAtlas(page));
        ASSERT_FALSE(atlas->sprites().empty());
        // Loading reads the header only: the pixels themselves must decode too.
        ASSERT_NO_THROW(atlas->texture()->image());
        EXPECT_EQ(atlas->texture()->image().width(), atlas->texture()->width());
        for (const SpriteRef& s : atlas->sprites()) {
            EXPECT_EQ(RenderAssets::FindSprite("atlases/" + page + "#" + s->name()), s);
            Rect b = s->bounds(), full = s->untrimmedBounds();
            EXPECT_GE(b.x, full.x - 1e-5f);
            EXPECT_LE(b.xMax(), full.xMax() + 1e-5f);
            EXPECT_GE(b.y, full.y - 1e-5f);
            EXPECT_LE(b.yMax(), full.yMax() + 1e-5f);
        }
    }
}

}  // namespace
