// The talk through the real GLES3 renderer, in English and in Japanese: the stranger's line
// in a bubble above him, the woman's two answers on her side, a tap on one, and her answer
// in her own bubble. The pictures are left in the test output folder
// (dialogue-<lang>-line.png, -answers.png, -answered.png) for a person to look at; the test
// checks what a player would see: lettered text with every glyph, the bubble above its
// speaker and clear of the answers, the answers on the screen and answering a tap.
#include <gmock/gmock.h>
#include <algorithm>
#include <string>
#include "engine/audio/AudioListener.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"
#include "game/animation/AnimationManager.h"
#include "game/characters/CharacterManager.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/localisation/FontManager.h"
#include "game/localisation/Localization.h"
#include "game/localisation/LocalizedText.h"
#include "tests/game/dialogue/TalkSceneBuilder.h"
#include "tests/play/StoryWindowTest.h"

using ::testing::IsEmpty;

namespace {

struct ScreenBox {
    float x0, y0, x1, y1;  // pixels from the bottom left
    bool Overlaps(const ScreenBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

ScreenBox BoxOf(engine::GameObject* widget) {
    engine::Vec3 c[4];
    widget->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Share of the pixels of a box (from the bottom left) that are dark ink and that are paper.
std::pair<float, float> InkAndPaper(const engine::Image& image, const ScreenBox& b) {
    int ink = 0, paper = 0, all = 0;
    for (int y = std::max(0, int(b.y0)); y < std::min(image.height(), int(b.y1)); ++y)
        for (int x = std::max(0, int(b.x0)); x < std::min(image.width(), int(b.x1)); ++x) {
            engine::Color32 p = image.Pixel(x, image.height() - 1 - y);
            ink += p.r < 90 && p.g < 90 && p.b < 90;
            paper += p.r > 225 && p.g > 220 && p.b > 210;
            ++all;
        }
    return {all ? float(ink) / all : 0, all ? float(paper) / all : 0};
}

class DialogueScreenshotTest : public playtest::StoryWindowTest,
                               public ::testing::WithParamInterface<const char*> {
protected:
    DialogueScreenshotTest() {
        game::Localization::ResetToDefaults();
        engine::PlayerPrefs::SetString("language", GetParam());
        // The game template's fonts: hand-lettered for Latin, a handwritten Japanese font.
        auto* fonts = engine::GameObject::Create("Fonts")->AddComponent<game::FontManager>();
        fonts->defaultFont =
            engine::ui::Font::Load("fonts/ComicNeue-Bold.otf", {"fonts/DroidSansFallbackFull.ttf"});
        game::LanguageFontOverride& ja = fonts->languageOverrides.emplace_back();
        ja.languages = {"ja"};
        ja.font = engine::ui::Font::Load("fonts/kiloji.ttf", {"fonts/DroidSansFallbackFull.ttf"});
        ja.fontScale = 1.15f;
        auto* game = engine::GameObject::Create("Game");
        game->SetActive(false);
        game->AddComponent<game::InputManager>();
        game->AddComponent<game::Game>();
        game->SetActive(true);

        auto* camObject = engine::GameObject::Create("Camera");
        camObject->transform()->SetPosition({0, 1.6f, -10});
        camera = camObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 3.2f;
        camera->isMain = true;
        camObject->AddComponent<engine::AudioListener>();
        // The talk is seen inverted, white ink on black, as the approach turns the view.
        camera->backgroundColor = engine::Color::Black();
        engine::Shader::SetGlobalFloat("_Invert", 1);
        engine::GameObject::Create("Clock")->AddComponent<game::FrameTickManager>();
        auto* animations = engine::GameObject::Create("Animations");
        animations->SetActive(false);
        animations->AddComponent<game::AnimationManager>()->animationFolders = {
            "assets/animations"};
        animations->SetActive(true);
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();
        auto* root = engine::GameObject::Create("Talk");
        root->SetActive(false);
        talk = talktest::BuildTalk(root->transform(), camera);
        root->SetActive(true);
    }
    ~DialogueScreenshotTest() override { game::Localization::ResetToDefaults(); }

    bool WaitFor(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / playtest::kFrame); ++i) {
            if (done()) return true;
            runtime.StepFrame(playtest::kFrame);
        }
        return done();
    }
    engine::Image Shoot(const std::string& name) {
        runtime.StepFrame(playtest::kFrame);
        auto image = engine::RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() /
                        ("dialogue-" + std::string(GetParam()) + "-" + name + ".png"))
                           .string());
        return *image;
    }
    static engine::GameObject* BubbleOf(game::LocalizedText* label) {
        return game::Dialog::BubbleOf(label);
    }
    // The bubble is drawn paper with an ink outline, its text has every glyph, and it
    // stands above its speaker's head, its tail over him.
    void ExpectBubbleOver(const engine::Image& image, game::LocalizedText* label,
                          const game::Character* speaker) {
        ASSERT_TRUE(label->gameObject()->activeInHierarchy());
        const engine::ui::Text* text = label->textComponent.get();
        EXPECT_FALSE(text->text.empty());
        EXPECT_EQ(text->bitmap().missingGlyphs, 0) << text->text;
        EXPECT_GT(text->fontSizeUsed(), 14) << "readable";
        const ScreenBox bubble = BoxOf(BubbleOf(label));
        auto [ink, paper] = InkAndPaper(image, bubble);
        EXPECT_GT(paper, 0.45f) << "a paper bubble";
        EXPECT_GT(ink, 0.03f) << "an ink outline and lettering";
        const engine::Rect body = speaker->screenRect();
        EXPECT_GE(bubble.y0, body.y + body.height * 0.8f) << "above the head";
        EXPECT_LT(bubble.y0, body.yMax() + 40) << "close to the head";
        const float tail = bubble.x0 + (bubble.x1 - bubble.x0) * 0.46f;
        EXPECT_GT(tail, body.x - 10);
        EXPECT_LT(tail, body.xMax() + 10) << "the tail over the speaker";
        EXPECT_GE(bubble.x0, 0);
        EXPECT_LE(bubble.x1, image.width());
        EXPECT_LE(bubble.y1, image.height());
    }

    engine::Camera* camera = nullptr;
    talktest::TalkScene talk;
    engine::ScriptedInput finger;
};

TEST_P(DialogueScreenshotTest, TheBubblesAndTheAnswersLookFinishedAndAnswerATap) {
    game::Dialog* dialog = talk.dialog;
    game::LocalizedText* npcLine = dialog->npcPlayerText.get();
    ASSERT_TRUE(WaitFor([&] { return npcLine->text() == "dialog_start"; }, 10));
    runtime.StepSeconds(0.4f);
    engine::Image line = Shoot("line");
    ExpectBubbleOver(line, npcLine, talk.npc);

    ASSERT_TRUE(WaitFor([&] { return dialog->waitingForSelection; }, 10));
    engine::Image answers = Shoot("answers");
    const ScreenBox bubble = BoxOf(BubbleOf(npcLine));
    const engine::Rect her = talk.player->screenRect();
    for (int i = 0; i < 2; ++i) {
        game::LocalizedText* label = dialog->buttonTexts[static_cast<size_t>(i)].get();
        const engine::ui::Text* text = label->textComponent.get();
        EXPECT_EQ(text->bitmap().missingGlyphs, 0) << text->text;
        EXPECT_GT(text->fontSizeUsed(), 14) << text->text;
        const ScreenBox box = BoxOf(dialog->ButtonOf(label));
        EXPECT_GE(box.x0, 0);
        EXPECT_LE(box.x1, answers.width());
        EXPECT_GE(box.y0, 0);
        EXPECT_GT(box.x1 - box.x0, 0.2f * answers.width()) << "big enough for a finger";
        EXPECT_GT(box.y1 - box.y0, 0.08f * answers.height());
        EXPECT_FALSE(box.Overlaps(bubble)) << "answer " << i << " under the bubble";
        // On her side of the screen: she stands right of him.
        EXPECT_GT(box.x1, her.x) << "answer " << i;
        auto [ink, paper] = InkAndPaper(answers, box);
        EXPECT_GT(paper, 0.45f) << "answer " << i << " is a paper card";
        EXPECT_GT(ink, 0.03f);
    }

    // A tap on the second answer, where it is drawn.
    const ScreenBox second = BoxOf(dialog->ButtonOf(dialog->buttonTexts[1].get()));
    finger.TouchDown(0, {(second.x0 + second.x1) / 2, (second.y0 + second.y1) / 2});
    runtime.StepFrame(playtest::kFrame);
    finger.TouchUp(0);
    runtime.StepFrames(2, playtest::kFrame);
    game::LocalizedText* herLine = dialog->controlledPlayerText.get();
    ASSERT_EQ(herLine->text(), "dialog_start_o1") << "the tap chose the second answer";
    runtime.StepSeconds(0.3f);
    engine::Image answered = Shoot("answered");
    ExpectBubbleOver(answered, herLine, talk.player);
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogueScreenshotTest, ::testing::Values("en", "ja"));

}  // namespace
