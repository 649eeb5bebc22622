// Animation tests: a data folder of the test's own with a small atlas page of figure
// drawings (80 pixels per unit) and animation files written by the test, a headless
// render system, and the frame clock and story-scene statics at their start-up values.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/data/Asset.h"
#include "engine/render/RenderFixture.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimation.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"

namespace animtest {

using Json = nlohmann::json;

// A frame of the drawing `sprite` ("" for an empty frame) moving by `offset` when left.
inline Json Frame(const std::string& sprite, engine::Vec2 offset = {},
                  std::vector<std::string> events = {}) {
    Json f = {{"offset", {offset.x, offset.y}}, {"events", events}};
    if (sprite.empty())
        f["compoundSprite"] = nullptr;
    else
        f["compoundSprite"] = {{"sprite", "atlases/fig#" + sprite},
                               {"shadowSprite", "atlases/fig#shadow"},
                               {"shadowSpriteMirrored", "atlases/fig#shadowm"},
                               {"additionalSprite", "atlases/fig#pin"}};
    return f;
}

}  // namespace animtest

class AnimationTest : public RenderTest {
protected:
    AnimationTest() {
        // The test's own data first, then the build's (baked sounds) and the source data.
        // The fixtures live in a folder of their own, so baked animations never mix in.
        engine::DataPaths::SetRoots({data.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        engine::ProjectSettings::Reload();
        engine::RenderAssets::ClearCache();
        // Ten figure drawings of 16 x 24 pixels, two shadows, an overlay and a trimmed one.
        std::vector<rendertest::AtlasSprite> sprites;
        int x = 0;
        for (const char* n : {"f0", "f1", "f2", "f3", "a0", "a1", "a2", "b0", "b1", "b2"}) {
            sprites.push_back({n, x, 0, 16, 24});
            x += 20;
        }
        sprites.push_back({"shadow", x, 0, 16, 8});
        sprites.push_back({"shadowm", x + 20, 0, 16, 8});
        sprites.push_back({"pin", x + 40, 0, 8, 8});
        // 16 x 24 with transparent borders trimmed (left 2, bottom 4, right 4), pivot at the
        // bottom centre.
        sprites.push_back({"trim", x + 60, 0, 10, 20, 2, 4, 4, 0, 0.5f, 0});
        rendertest::WriteAtlas(data, "fig", 512, 32, 80, sprites);
        game::FrameTickManager::ResetToDefaults();
        game::GameScene::ResetToDefaults();
    }
    ~AnimationTest() override { game::FrameTickManager::ResetToDefaults(); }

    // Writes fixtures/animations/<folder>/<name>.json.
    void WriteAnim(const std::string& name, const std::vector<animtest::Json>& frames,
                   bool flip = false, const std::string& folder = "test",
                   const std::string& templatePath = "") {
        animtest::Json fields = {{"frames", frames}, {"flipDirectionAtEnd", flip}};
        if (!templatePath.empty()) fields["template"] = templatePath;
        data.Write("fixtures/animations/" + folder + "/" + name + ".json",
                   animtest::Json{{"class", "SpriteAnimation"}, {"fields", fields}}.dump());
    }
    game::SpriteAnimation* Load(const std::string& name, const std::string& folder = "test") {
        return engine::AssetCache::current().Load<game::SpriteAnimation>(
            "fixtures/animations/" + folder + "/" + name + ".json");
    }
    // The scene's manager, reading every animation written so far.
    game::AnimationManager* MakeManager() {
        auto* go = engine::GameObject::Create("Animations");
        go->SetActive(false);
        auto* m = go->AddComponent<game::AnimationManager>();
        m->animationFolders = {"fixtures/animations"};
        go->SetActive(true);
        return m;
    }
};
