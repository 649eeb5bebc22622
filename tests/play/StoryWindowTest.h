// What the play tests that draw the story through the real GLES3 renderer share: one hidden
// 640 × 360 window for the suite, the frame they step, and the story's process-wide state
// (clock, story, progress, the start screen's level, global shader values) reset around
// every test.
#pragma once
#include "engine/analytics/Analytics.h"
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
};

}  // namespace playtest
