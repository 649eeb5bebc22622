// A headless render system on a screen of known size, a data folder of the test's own
// with atlas pages it paints itself, and helpers to place cameras and sprites.
#pragma once
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "support/EngineTest.h"

namespace rendertest {

// Gives render tests atlas files of their own and a headless renderer to draw them with.
// WriteAtlas turns a list of AtlasSprite into a PNG page and its JSON, and tests then look the
// sprites up by reference. The constructor of RenderTest prepares the data root, settings, caches
// and renderer, so a derived constructor can write atlases and create objects at once. Draw
// renders on request and hands back the recorded frame.
struct AtlasSprite {
    std::string name;
    int x, y, w, h;  // trimmed pixels, from the page's top-left
    // Transparent borders cut from the drawing, in pixels. A 20 x 30 rectangle with 2, 4, 8, 6
    // here stands for a 30 x 40 drawing.
    int left = 0, bottom = 0, right = 0, top = 0;
    // A fraction of the untrimmed drawing, from its bottom-left: 0.5 of a 30-pixel width puts the
    // pivot at x = 15.
    float px = 0.5f, py = 0.5f;
    engine::Color32 fill{255, 255, 255, 255};
    // When set, the right half of the rectangle has this colour instead.
    std::optional<engine::Color32> rightHalf;
};

// Writes atlases/<page>.png (each sprite's rectangle filled with its colour, the rest
// transparent) and atlases/<page>.json below `root`.
inline void WriteAtlas(const testsupport::TempDir& root, const std::string& page, int width,
                       int height, float pixelsPerUnit, const std::vector<AtlasSprite>& sprites) {
    engine::Image image(width, height);
    // Names are pasted in without escaping, so they must not contain quotes or backslashes.
    std::string json = "{\"page\": \"" + page + ".png\", \"width\": " + std::to_string(width) +
                       ", \"height\": " + std::to_string(height) +
                       ", \"pixelsPerUnit\": " + std::to_string(pixelsPerUnit) + ", \"sprites\": [";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const AtlasSprite& s = sprites[i];
        image.Fill(s.x, s.y, s.w, s.h, s.fill);
        // Painted over the first fill. Subtracting w / 2 keeps odd widths covered: for w = 5 the
        // right part starts at 2 and is 3 wide.
        if (s.rightHalf) image.Fill(s.x + s.w / 2, s.y, s.w - s.w / 2, s.h, *s.rightHalf);
        json += (i ? ", " : "") + std::string("{\"name\": \"") + s.name + "\", \"rect\": [" +
                std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.w) +
                ", " + std::to_string(s.h) + "], \"size\": [" +
                std::to_string(s.w + s.left + s.right) + ", " +
                std::to_string(s.h + s.bottom + s.top) + "], \"trim\": [" + std::to_string(s.left) +
                ", " + std::to_string(s.bottom) + ", " + std::to_string(s.right) + ", " +
                std::to_string(s.top) + "], \"pivot\": [" + std::to_string(s.px) + ", " +
                std::to_string(s.py) + "]}";
    }
    json += "]}";
    root.Write("atlases/" + page + ".json", json);
    image.SavePng((root.path() / "atlases" / (page + ".png")).string());
}

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace rendertest

class RenderTest : public EngineTest {
protected:
    RenderTest() {
        // These calls change state shared by the whole process, so each test resets it before
        // using it. The member data is already constructed when this body runs.
        engine::DataPaths::SetRoots({data.path()});
        engine::ProjectSettings::Reload();
        engine::RenderAssets::ClearCache();
        engine::Shader::ClearGlobals();
        // The runtime holds the system and this class keeps only a plain pointer to it.
        render = &runtime.GetOrAddSystem<engine::RenderSystem>(
            std::make_unique<engine::HeadlessBackend>(engine::PixelSize{800, 600}));
    }
    // Keeps a global shader value set by a test from reaching tests that use another fixture.
    ~RenderTest() override { engine::Shader::ClearGlobals(); }

    // The size is half the visible height: 5 shows 10 units, which is 60 pixels per unit on the
    // 600-pixel-high screen.
    engine::Camera* MakeCamera(const std::string& name, engine::Vec3 position, float size) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        return cam;
    }
    engine::SpriteRenderer* MakeSprite(const std::string& name, const engine::SpriteRef& sprite,
                                       engine::Vec3 position) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        return r;
    }
    // Returns a reference to the backend's last frame, so copy whatever has to be compared with a
    // later drawing.
    const engine::RenderFrame& Draw() {
        render->RenderNow();
        return render->headless()->lastFrame();
    }
    // Names of the drawn objects of a pass, in drawing order.
    static std::vector<std::string> Order(const engine::CameraPass& pass) {
        // Goes through the renderer pointers in the pass, so the drawn objects must still exist
        // when this is called.
        std::vector<std::string> names;
        for (const auto& item : pass.items) names.push_back(item.renderer->gameObject()->name);
        return names;
    }

    testsupport::TempDir data;
    engine::RenderSystem* render = nullptr;
};
