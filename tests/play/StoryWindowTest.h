// What the play tests that draw the story through the real GLES3 renderer share: one hidden
// 640 × 360 window for the suite, the frame they step, and the story's process-wide state
// (clock, story, progress, the start screen's level, global shader values) reset around
// every test.
#pragma once
#include <algorithm>
#include <cmath>
#include "engine/analytics/Analytics.h"
#include "engine/core/Vector.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/GUIStartGame.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"

namespace playtest {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;

inline void ResetStatics() {
    game::FrameTickManager::ResetToDefaults();
    game::GameScene::ResetToDefaults();
    game::Progress::ResetToDefaults();
    game::GUIStartGame::sceneIdToLoad = -1;
}

class StoryWindowTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }
    StoryWindowTest() {
        ResetStatics();
        engine::Shader::ClearGlobals();
        engine::Analytics::Initialize();
        // The frames nobody looks at are built but not drawn: software GL was most of the
        // time of these tests.
        engine::RenderSystem::current().SetDrawOnlyWhenRead(true);
    }
    ~StoryWindowTest() override {
        engine::Shader::ClearGlobals();
        ResetStatics();
    }

    void Wait(float seconds) {
        runtime.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }
    // Steps frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool WaitFor(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            runtime.StepFrame(kFrame);
        }
        return done();
    }
    // The pixels of a picture (rows from the top) inside a screen rectangle (from the
    // bottom-left corner) that `counts` takes.
    template <class F>
    static int CountPixels(const engine::Image& image, engine::Vec2 lo, engine::Vec2 hi, F counts) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(lo.y));
             y < std::min(image.height(), static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x));
                 x < std::min(image.width(), static_cast<int>(hi.x)); ++x)
                n += counts(image.Pixel(x, image.height() - 1 - y)) ? 1 : 0;
        return n;
    }
};

}  // namespace playtest
