// Levels 0 to 2 played as a person would from a first start: the runner sent off and smashed
// into the wall, got up, the door figure, the third exit into the first cable, the title and
// back, the button, the row to its end, and the knob and the cable to the next cable; drawn
// by the real GLES3 renderer headless (640 x 360), with the stored progress and its
// analytics checked at each level.
#include <gmock/gmock.h>
#include <fstream>
#include <string>
#include <vector>
#include "tests/play/RowFixture.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/camera/MainCamera.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/core/StoryEvents.h"
#include "game/scenes/RunIntroState.h"
#include "game/scenes/TitleState.h"
#include "game/props/Plug.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::Vec2;

class OpeningTest : public RowPlayTest {
protected:
    OpeningTest() : RowPlayTest(kFirstStart, "opening_") {
        script = FindRootObject("Story")
                     ->transform()
                     ->Find("Run/Script/Run Intro")
                     ->GetComponent<game::RunIntroState>();
    }
    ~OpeningTest() override {
        game::MainCamera::instance()->SetIsInverted(false);
    }

    template <class F>
    bool WaitUntil(F done, float seconds) {
        return WaitFor(done, seconds);
    }
    // The normal picture and the negative of the same frame.
    void ShootBothViews(const std::string& name, Image& normal, Image& inverted) {
        game::MainCamera* cam = game::MainCamera::instance();
        bool was = game::MainCamera::isInverted();
        cam->SetIsInverted(false);
        normal = Shoot(name);
        cam->SetIsInverted(true);
        inverted = Shoot(name + "-inverted");
        cam->SetIsInverted(was);
    }
    game::Character* active() const { return script->activeCharacter.get(); }
    Vec2 Centre() const {
        Rect r = active()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    float Behind() const { return active()->lookDir() == game::Direction::Right ? -1.f : 1.f; }
    using RowPlayTest::Tap;
    void Tap(Vec2 at) {
        finger.TouchDown(0, at);
        Wait(0.1f);
        finger.TouchUp(0);
        runtime.StepFrames(2, kFrame);
    }
    void Swipe(Vec2 from, Vec2 to) {
        finger.TouchDown(0, from);
        runtime.StepFrame(kFrame);
        for (int i = 1; i <= 6; ++i) {
            finger.MoveTo(0, from + (to - from) * (i / 6.0f));
            runtime.StepFrame(kFrame);
        }
        finger.TouchUp(0);
        runtime.StepFrames(2, kFrame);
    }
    bool Lying() const {
        return active()->currentAction() == "anim-lie" && active()->queueEndAction() == "anim-lie";
    }
    // Ink pixels in a screen rectangle (pixels from the bottom left).
    static int Ink(const Image& image, Rect r, bool inverted = false) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(image.height(), static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(image.width(), static_cast<int>(r.x + r.width)); ++x) {
                Color32 c = image.Pixel(x, image.height() - 1 - y);
                n += inverted ? (c.r > 165 && c.g > 165 && c.b > 165)
                              : (c.r < 90 && c.g < 90 && c.b < 90);
            }
        return n;
    }
    std::vector<std::string> ProgressEvents() const {
        std::vector<std::string> out;
        std::ifstream in(prefs.folder() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("game.levelProgress") != std::string::npos) out.push_back(line);
        return out;
    }

    game::RunIntroState* script = nullptr;
};

TEST_F(OpeningTest, AFirstStartPlaysTheRunTheTitleTheRowAndTheButtonToItsNextCable) {
    ASSERT_THAT(entered, ElementsAre("Run"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(game::Progress::levelProgress(), 0);
    Wait(1);
    ASSERT_TRUE(active()->isVisible()) << "the runner is in view";
    Image running = Shoot("running");
    EXPECT_GT(Ink(running, active()->screenRect()), 150) << "a figure in ink";

    // A tap behind it: it turns and runs off; a second later it comes back and smashes.
    ASSERT_TRUE(WaitUntil([this] { return script->waitForTurn; }, 2));
    Tap(Centre() + Vec2{Behind() * 60, 0});
    ASSERT_TRUE(WaitUntil([this] { return script->walkLeaveCount == 1; }, 8))
        << "it left and came back";
    ASSERT_TRUE(
        WaitUntil([this] { return active()->currentAction() == "anim-run-hitwall-lie"; }, 4));
    Wait(0.25f);
    Image smash, smashInverted;
    ShootBothViews("smash", smash, smashInverted);
    Rect wallBand{kWidth / 2.0f - 140, 40, 280, 200};
    EXPECT_GT(Ink(smash, wallBand), 800) << "the runner at the wall";
    EXPECT_GT(Ink(smashInverted, wallBand, true), 800) << "the same in the negative";
    EXPECT_EQ(smashInverted.Pixel(5, 5).r, 0) << "paper turned black";
    ASSERT_TRUE(WaitUntil([this] { return Lying(); }, 3));

    // Taps twitch it, a swipe up gets it up, a tap in front sets it running again.
    Tap(Centre());
    EXPECT_EQ(script->stupsCount, 1);
    ASSERT_TRUE(WaitUntil([this] { return Lying(); }, 2));
    Swipe(Centre() - Vec2{0, 40}, Centre() + Vec2{0, 120});
    ASSERT_TRUE(WaitUntil([this] { return script->waitForWalk; }, 4)) << "it stands up";
    Tap(Centre() + Vec2{-Behind() * 60, 0});
    ASSERT_TRUE(WaitUntil([this] { return script->waitForTurn; }, 4)) << "it runs again";

    // Off again: the second smash opens the door and the door figure comes out and runs.
    Tap(Centre() + Vec2{Behind() * 60, 0});
    ASSERT_TRUE(WaitUntil([this] { return active() != script->runCharacter.get(); }, 10))
        << "the door figure";
    Wait(0.4f);
    Image door, doorInverted;
    ShootBothViews("door", door, doorInverted);
    ASSERT_TRUE(WaitUntil([this] { return script->waitForTurn; }, 6)) << "the door figure runs";
    EXPECT_THAT(endings, IsEmpty());

    // Its exit is the third: the run ends into the first cable, level 1.
    Tap(Centre() + Vec2{Behind() * 60, 0});
    ASSERT_TRUE(WaitUntil([this] { return entered.size() == 2; }, 10));
    EXPECT_THAT(endings, ElementsAre(""));
    EXPECT_THAT(entered, ElementsAre("Run", "First Cable"));
    EXPECT_EQ(game::Progress::levelProgress(), 1);
    EXPECT_EQ(ProgressEvents().size(), 1u) << "the rise to level 1 reported once";
    EXPECT_NE(game::GameScene::lastSceneDirection, game::Direction::None);

    // The first plug-in shows the title; the first press brings the first cable back.
    Wait(0.5f);
    Drag({In("First Cable", {0.1f, -2.9f}), In("First Cable", {0.8f, -0.8f}),
          In("First Cable", {2.8f, -0.8f}), In("First Cable", {2.8f, -2.2f})},
         5, 0.5f);
    ASSERT_TRUE(WaitUntil([this] { return entered.size() == 3; }, 4)) << "the title";
    EXPECT_THAT(entered, ElementsAre("Run", "First Cable", "Title"));
    Wait(0.5f);
    Image title, titleInverted;
    ShootBothViews("title", title, titleInverted);
    Rect middle{kWidth * 0.2f, kHeight * 0.4f, kWidth * 0.6f, kHeight * 0.3f};
    EXPECT_GT(Ink(title, middle), 2000) << "the lettering";
    EXPECT_GT(Ink(titleInverted, middle, true), 2000) << "the lettering in the negative";
    EXPECT_LT(Ink(title, Rect{0, 0, kWidth * 0.15f, kHeight * 0.3f}), 20) << "paper around it";
    Wait(1);
    EXPECT_THAT(entered.size(), 3u) << "the title waits for a press";
    Tap({kWidth * 0.5f, kHeight * 0.5f});
    ASSERT_TRUE(WaitUntil([this] { return entered.size() == 4; }, 2));
    EXPECT_EQ(entered.back(), "First Cable");

    // Out and in again: on to the button, level 2.
    Drag({In("First Cable", {2.8f, -2.15f}), In("First Cable", {2.8f, 0.4f}),
          In("First Cable", {2.0f, 0.4f}), In("First Cable", {2.8f, 0.4f}),
          In("First Cable", {2.8f, -2.2f})},
         4, 0.5f);
    ASSERT_TRUE(WaitUntil([this] { return entered.size() == 5; }, 4));
    EXPECT_THAT(endings, ElementsAre("", "title", "", "nextcable"));
    EXPECT_EQ(entered.back(), "Button");
    EXPECT_EQ(game::Progress::levelProgress(), 2);
    EXPECT_EQ(ProgressEvents().size(), 2u) << "each rise reported once";

    // The button's press sends the story into the row; taps play it down to the night
    // person and on to the end of the row, whose hit cut goes back to the button.
    PressButton();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Row"; }, 3));
    ASSERT_TRUE(RowReady());
    game::StupsController* row = Row();
    ASSERT_TRUE(PlayToward(
        row->IndexOf(row->nightCharacter()), [this] { return Ended("nightcouple"); }, 60))
        << Describe();
    ASSERT_TRUE(PlayNightCouple());
    ASSERT_TRUE(PlayToward(
        9, [this] { return Ended("hit"); }, 60))
        << Describe();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Button"; }, 4));

    // The next press goes back to the row; hit by hit to its head, and it is finished.
    PressButton();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Row"; }, 3));
    ASSERT_TRUE(KnockDownInFront([this] { return Ended("finished"); }, 60)) << Describe();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Button"; }, 4));
    EXPECT_EQ(game::Progress::levelProgress(), 2) << "the row is no level of its own";

    // The knob pulled out, five presses bring the cable down; its plug in the floor socket.
    Wait(0.5f);
    auto* knob = PropComponent<game::Plug>("Button/Knob");
    ASSERT_NE(knob, nullptr);
    Drag({In("Button", {2.6f, 0.6f}), In("Button", {2.6f, -1.2f})}, 4, 0.2f);
    ASSERT_EQ(knob->plugged.get(), nullptr) << "the knob is out";
    for (int press = 1; press <= 5; ++press) {
        PressButton();
        Wait(0.3f);
    }
    auto* cablePlug = PropComponent<game::Plug>("Button/Second Cable/Cable Plug");
    ASSERT_NE(cablePlug, nullptr);
    ASSERT_FALSE(cablePlug->body()->isKinematic()) << "the fifth press let the cable go";
    Wait(1);
    const Vec2 grip = cablePlug->transform()->TransformPoint({0.41f, 0, 0}).xy();
    Drag({grip, grip + Vec2{0.7f, 2.1f}, In("Button", {4.6f, -0.8f}), In("Button", {4.6f, -2.2f})},
         5, 0.5f);
    ASSERT_TRUE(WaitFor([this] { return Ended("nextcable") && entered.back() != "Button"; }, 4));
    EXPECT_THAT(endings, ElementsAre("", "title", "", "nextcable", "stups", "nightcouple",
                                     "nightfinished", "hit", "stups", "finished", "nextcable"));
    EXPECT_EQ(game::Progress::levelProgress(), 3) << "the next cable is level 3";
    EXPECT_EQ(ProgressEvents().size(), 3u) << "its rise reported once";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
