// The start screen and the level menu through the real GLES3 renderer, in English, Polish
// and Japanese: pictures for a person to look at (test-output/menu-<lang>.png and
// start-<lang>.png), and no label of either screen misses a glyph.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Text.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"

namespace {

void ResetStatics() {
    game::FrameTickManager::ResetToDefaults();
    game::GameScene::ResetToDefaults();
    game::Progress::ResetToDefaults();
    game::Localization::ResetToDefaults();
    game::GUIStartGame::sceneIdToLoad = -1;
}

class MenuScreenshotTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(1280, 720); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }
    MenuScreenshotTest() {
        ResetStatics();
        engine::Shader::ClearGlobals();
        engine::ProjectSettings::Reload();
    }
    ~MenuScreenshotTest() override {
        engine::Shader::ClearGlobals();
        ResetStatics();
    }
    // Every label the GUI shows now has a glyph for each of its characters.
    static void ExpectNoMissingGlyphs(const std::string& what) {
        for (auto* text : engine::FindObjectsOfType<engine::ui::Text>()) {
            if (text->text.empty()) continue;
            EXPECT_EQ(text->bitmap().missingGlyphs, 0)
                << what << ": '" << text->text << "' on " << text->gameObject()->path();
        }
    }
    static std::string Shot(const std::string& name) {
        std::filesystem::create_directories(testsupport::OutputDir());
        std::string file = (testsupport::OutputDir() / name).string();
        EXPECT_TRUE(engine::RenderSystem::current().SaveScreenshot(file)) << file;
        return file;
    }
};

TEST_P(MenuScreenshotTest, TheStartScreenAndTheLevelMenuShowEveryLetter) {
    std::string lang = GetParam();
    engine::PlayerPrefs::SetString("language", lang);
    engine::PlayerPrefs::SetInt("levelProgress", 2);
    engine::SceneManager::LoadScene("boot");
    game::GameGUI::ShowLoading(true);  // the start screen as it looks while the story loads
    runtime.StepFrame();
    game::GameGUI::ShowLoading(true);
    runtime.StepSeconds(0.6f);
    ExpectNoMissingGlyphs("start screen");
    Shot("start-" + lang + ".png");
    game::GameGUI::ShowLoading(false);

    game::GameGUI::machine()->SetStateByType<game::GUILevels>();
    runtime.StepFrames(3);
    ASSERT_EQ(game::Localization::currentLanguage(), lang);
    ExpectNoMissingGlyphs("level menu");
    Shot("menu-" + lang + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuScreenshotTest, ::testing::Values("en", "pl", "ja"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
