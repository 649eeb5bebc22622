// Cameras and renderers written in a scene file: every designer field reads, and a copy of
// a live object keeps them.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/core/Error.h"
#include "engine/core/Find.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Loads scenes from inline JSON and checks what reaches the live components. The constructor first
// writes the "props" atlas page and sets the sorting layers, as the scenes refer to both by name.
// One test loads a camera, a sprite, a line and a particle system together, compares their fields
// with the JSON, then copies the sprite object. The other loads small scenes with one bad field
// each and searches the text of the error thrown.
class RenderDataTest : public RenderTest {
protected:
    RenderDataTest() {
        // The base constructor has already made this folder the data root, so scenes can name the
        // sprite as "atlases/props#plug".
        rendertest::WriteAtlas(data, "props", 32, 32, 80, {{"plug", 0, 0, 8, 8}});
        ProjectSettings settings;
        settings.sortingLayers = {"Default", "Cables"};
        // This has to follow the Reload in the base constructor. The order of the list gives the
        // layer indices: "Default" is 0 and "Cables" is 1.
        ProjectSettings::Set(settings);
    }
};

TEST_F(RenderDataTest, SceneFilesSetEveryRenderingField) {
    SceneManager::LoadSceneFromJson("main", Json::parse(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"class": "Camera", "fields": {
         "orthographicSize": 3.6, "rect": [0.1, 0, 0.8, 1], "clearFlags": "Nothing",
         "backgroundColor": "#ffffff", "depth": 2, "cullingMask": 5, "nearClipPlane": 0.5,
         "farClipPlane": 50, "isMain": true, "honoursInvert": false}}]},
      {"name": "Plug", "components": [{"class": "SpriteRenderer", "fields": {
         "sprite": "atlases/props#plug", "color": [1, 0, 0, 0.5], "flipX": true,
         "sortingLayerName": "Cables", "sortingOrder": 3, "material": "SpriteMask"}}]},
      {"name": "Cable", "components": [{"class": "LineRenderer", "fields": {
         "positions": [[0, 0], [1, 1, -0.5]], "useWorldSpace": false, "startWidth": 0.2,
         "endWidth": 0.1, "widths": [0.3, 0.3], "startColor": "#000000", "endColor": "#00000080",
         "textureMode": "Tile", "material": {"shader": "Sprite", "parameters": {"_MainTex_ST": [2, 1, 0, 0]}}}}]},
      {"name": "Dust", "components": [{"class": "ParticleSystem", "fields": {
         "playOnAwake": false, "looping": false, "duration": 2, "startLifetime": 0.5,
         "startSpeed": 1, "startSize": 0.1, "startColor": "#ffff00", "gravityModifier": 0.5,
         "emissionRate": 20, "shapeRadius": 0.3, "maxParticles": 50, "simulationSpace": "World",
         "useUnscaledTime": true, "sprite": "atlases/props#plug", "randomSeed": 7}}]}
    ]})"));
    // Drops whatever was logged up to here, so the error count at the end covers only the checks
    // and the copy.
    log.Clear();

    Camera* cam = Camera::main();
    // Fatal, unlike the checks below it, because they all go through this pointer.
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.6f);
    EXPECT_EQ(cam->rect, Rect(0.1f, 0, 0.8f, 1));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Nothing);
    EXPECT_EQ(cam->backgroundColor, Color::White());
    EXPECT_EQ(cam->depth, 2);
    EXPECT_EQ(cam->cullingMask, 5);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
    EXPECT_FALSE(cam->honoursInvert);

    auto* plug = FindRootObject("Plug")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(plug->sprite);
    EXPECT_EQ(plug->sprite->reference(), "atlases/props#plug");
    EXPECT_EQ(plug->color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(plug->flipX);
    // The scene gives only the layer's name; the index comes from its place in the project
    // settings.
    EXPECT_EQ(plug->sortingLayerIndex(), 1);
    EXPECT_EQ(plug->sortingOrder, 3);
    // A plain string as material names a shader. The addresses are compared, so it must be the
    // built-in shader object itself.
    EXPECT_EQ(plug->sharedMaterial().shader, &Shader::SpriteMask());

    auto* cable = FindRootObject("Cable")->GetComponent<LineRenderer>();
    // The first point has two numbers in the scene and gets z = 0; the second keeps its own z of
    // -0.5.
    EXPECT_EQ(cable->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 1, -0.5f}}));
    EXPECT_FALSE(cable->useWorldSpace);
    // The scene also gives startWidth 0.2 and endWidth 0.1, which must not overwrite this list.
    EXPECT_EQ(cable->widths, (std::vector<float>{0.3f, 0.3f}));
    EXPECT_EQ(cable->textureMode, LineTextureMode::Tile);
    // Here the material is an object instead of a name, and its list of four numbers arrives as a
    // vector parameter.
    EXPECT_EQ(cable->sharedMaterial().parameters.GetVector("_MainTex_ST"), (Vec4{2, 1, 0, 0}));

    auto* dust = FindRootObject("Dust")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(dust->isPlaying()) << "playOnAwake is off";
    EXPECT_EQ(dust->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(dust->maxParticles, 50);
    EXPECT_FLOAT_EQ(dust->gravityModifier, 0.5f);
    EXPECT_TRUE(dust->useUnscaledTime);
    EXPECT_EQ(dust->randomSeed, 7);
    // "#ffff00" has no alpha digits, so alpha must come out as 1.
    EXPECT_EQ(dust->startColor, Color(1, 1, 0, 1));

    // A live copy keeps every field, sprite and shared material included.
    GameObject* copy = Instantiate(plug->gameObject());
    auto* copied = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(copied->sprite, plug->sprite);
    EXPECT_EQ(copied->material, plug->material);
    EXPECT_EQ(copied->sortingLayerName, "Cables");
    EXPECT_TRUE(copied->flipX);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RenderDataTest, BadRenderingFieldsFailTheLoadNamingTheField) {
    // The fields text is a whole JSON object, while the message is only a fragment that the error
    // must contain.
    struct Case {
        const char* component;
        const char* fields;
        const char* message;
    };
    // For the two unknown enum names the fragment is just the field's name; the other cases pin
    // down the wording of the reason.
    const Case cases[] = {
        {"SpriteRenderer", R"({"sprite": "atlases/props#socket"})", "has no sprite 'socket'"},
        {"SpriteRenderer", R"({"sprite": "props#plug"})", "not of the form"},
        {"Camera", R"({"clearFlags": "Skybox"})", "clearFlags"},
        {"LineRenderer", R"({"material": "Glow"})", "no shader named 'Glow'"},
        {"ParticleSystem", R"({"simulationSpace": "Screen"})", "simulationSpace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The class name goes inside quotes, but the fields go in bare because they are JSON
        // already. The tail closes the component, its list, the object, the object list and the
        // scene, in that order.
        std::string scene =
            std::string(R"({"objects": [{"name": "Thing", "components": [{"class": ")") +
            c.component + R"(", "fields": )" + c.fields + "}]}]}";
        try {
            SceneManager::LoadSceneFromJson("bad", Json::parse(scene));
            // Reached only if the load did not throw. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The object's name must be in the message too, so that the bad field can be found in
            // a large scene.
            EXPECT_NE(std::string(e.what()).find("Thing"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
