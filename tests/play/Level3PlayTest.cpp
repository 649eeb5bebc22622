// Level 3 from its start to the next cable, played with a finger: the first cable plugged in
// (the man walks in), both (he presses out the pins and, a woman, walks after them; the
// pins flung out to both sides), both unplugged and both knobs on (the talk, answered with
// the first answers in one run and the second in the other), and the end cable plugged in
// with a knob on, which leads on to the couple by day. Shots: level3_two-cables,
// level3_arrival, level3_change, level3_walk-pins, level3_knobs,
// level3_talk, level3_end-cable.
#include "game/gui/GameGUI.h"
#include "tests/play/Level3Fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Level3Route : public Level3PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(Level3Route, FromTheTwoCablesThroughTheThreeVisitsOfTheChangeToTheNextCable) {
    const int answer = GetParam();
    ASSERT_TRUE(InSubScene("Two Cables", 3));
    EXPECT_EQ(game::Progress::levelProgress(), 3);
    Wait(1.5f);  // the first cable drops from its hook
    if (answer == 0) Shoot("two-cables");

    // Visit 1: the first cable in; the man walks in and breathes in, and the story comes back.
    PlugInto("Left Cable/Plug", "Left Socket");
    ASSERT_TRUE(InSubScene("Change", 3)) << "the first plug-in goes to the change";
    ASSERT_TRUE(WaitFor([] { return Walker()->currentAction() == "anim-sexchange-suck"; }, 8))
        << "he never stopped to breathe in";
    EXPECT_TRUE(Walker()->isVisible()) << "he breathes in where the view shows him";
    if (answer == 0) Shoot("arrival");
    ASSERT_TRUE(InSubScene("Two Cables", 15)) << "the first visit ends by itself";
    EXPECT_THAT(endings, ElementsAre("sexchange", ""));
    EXPECT_EQ(Script()->plugCount(), 1);

    // Visit 2: the second cable in; a finger held on the man presses out both pins.
    PlugInto("Right Cable/Plug", "Right Socket");
    ASSERT_TRUE(InSubScene("Change", 3)) << "both plugged go to the change again";
    EXPECT_TRUE(Prop("Two Cables/Knob 1")->gameObject()->activeSelf()) << "the first knob came";
    ASSERT_TRUE(PressOutThePins([&] {
        if (answer == 0) Shoot("change");
    })) << "the pins never came out";
    EXPECT_TRUE(Walker()->isFemale());

    // The walk: one pin tossed a little way, she walks after it; then both flung out of
    // sight, one to each side.
    ASSERT_TRUE(WaitFor([&] { return Walker()->currentAction() == "anim-sexchange-idle"; }, 4));
    Wait(1);
    Fling(PinNo(1), {1.5f, 0.8f}, 0.35f);
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string a = Walker()->currentAction();
            return a.size() > 5 && a.compare(a.size() - 5, 5, "-walk") == 0;
        },
        5))
        << "she never set off after the pin";
    Wait(0.5f);
    if (answer == 0) Shoot("walk-pins");
    Wait(2.5f);
    // As a player would: whichever pin is still in sight is thrown again, the first to
    // the left, the second to the right, until the scene goes on.
    for (int round = 0; round < 8 && !Ended("shitfinished"); ++round) {
        for (int i : {1, 2}) {
            game::Pin* p = PinNo(i);
            const float v =
                engine::Camera::main()->WorldToViewportPoint({p->physicObj->position().x, 0, 0}).x;
            if (p->gameObject()->activeInHierarchy() && v > 0 && v < 1)
                Fling(p, {i == 1 ? -3.0f : 3.0f, 1.5f}, 0.15f);
        }
        WaitFor([&] { return Ended("shitfinished"); }, 2);
    }
    ASSERT_TRUE(WaitFor([&] { return Ended("shitfinished"); }, 20)) << "the pins stayed in view";
    ASSERT_TRUE(InSubScene("Two Cables", 4));
    EXPECT_TRUE(Script()->shitFinished);

    // Both cables out: the second knob comes; both knobs on: the third visit.
    PullOut("Left Cable/Plug", {-4.6f, -2.9f});
    PullOut("Right Cable/Plug", {4.6f, -2.9f});
    EXPECT_EQ(Script()->plugCount(), 0);
    ASSERT_TRUE(WaitFor([] { return Prop("Two Cables/Knob 2")->gameObject()->activeSelf(); }, 1));
    TapProp("Two Cables/Knob 1");
    EXPECT_TRUE(game::MainCamera::isInverted()) << "a knob on turns the view negative";
    if (answer == 0) Shoot("knobs");
    TapProp("Two Cables/Knob 2");
    ASSERT_TRUE(InSubScene("Change", 3));

    // Visit 3: they meet by the bench and talk; the answers until the stranger leaves her.
    auto* talk = PropComponent<game::TalkState>("Change/Script/Talk");
    ASSERT_TRUE(WaitFor([&] { return ChangeMachine()->currentState() == talk; }, 15))
        << "they never met";
    bool shot = false;
    for (int i = 0; i < 8 && !Ended("talkfinished"); ++i) {
        if (!Answer(answer, 30)) break;
        if (!shot && answer == 0) {
            shot = true;
            Shoot("talk");
        }
    }
    ASSERT_TRUE(WaitFor([&] { return Ended("talkfinished"); }, 40)) << "the talk never ended";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no clip found"))
        << "every line of the talk is spoken from its recording";
    ASSERT_TRUE(InSubScene("Two Cables", 4));

    // The end cable has come down: into a socket, a knob on, and on to the next cable.
    EXPECT_TRUE(Prop("Two Cables/End Cable")->gameObject()->activeSelf());
    Wait(1);
    if (answer == 0) Shoot("end-cable");
    PlugInto("End Cable/Plug", "Left Socket");
    TapProp("Two Cables/Knob 2");
    ASSERT_TRUE(WaitFor([&] { return Ended("nextcable"); }, 2))
        << "the end cable " << (Script()->endCablePlug->isPluggedOrFixed() ? "in" : "not in");
    ASSERT_TRUE(InSubScene("Couple By Day", 3)) << "the next cable is level 4's";
    EXPECT_EQ(game::Progress::levelProgress(), 4);
    EXPECT_THAT(endings, ElementsAre("sexchange", "", "sexchange", "shitfinished", "sexchange",
                                     "talkfinished", "nextcable"));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

// The other way out of the walk: both pins thrown out of sight to the right, twice. The
// first time the view moves a screen that way (and goes negative) and she follows the pin
// into it; the second she walks off after them, and after the cut she arrives by the pins
// lying on the ground, picks them up and puts them on, a man again. Shots:
// level3_walk-moved, level3_cut-arrival.
TEST_F(Level3PlayTest, PinsThrownOutToOneSideTwiceSendHerOffAndAfterTheCutSheTakesThemUp) {
    ASSERT_TRUE(InSubScene("Two Cables", 3));
    Wait(1.5f);
    PlugInto("Left Cable/Plug", "Left Socket");
    ASSERT_TRUE(InSubScene("Change", 3));
    ASSERT_TRUE(InSubScene("Two Cables", 15));
    PlugInto("Right Cable/Plug", "Right Socket");
    ASSERT_TRUE(InSubScene("Change", 3));
    ASSERT_TRUE(PressOutThePins([] {}));
    ASSERT_TRUE(WaitFor([&] { return Walker()->currentAction() == "anim-sexchange-idle"; }, 4));
    Wait(1);

    auto* walk = PropComponent<game::WalkSceneState>("Change/Script/Walk");
    // Whichever pin is in sight is flung to the right until `done`.
    auto throwRight = [&](const std::function<bool()>& done) {
        for (int round = 0; round < 10 && !done(); ++round) {
            for (int i : {1, 2}) {
                game::Pin* p = PinNo(i);
                if (done() || !walk->IsVisibleInCamera(*p)) continue;
                Fling(p, {4, 1.5f}, 0.15f);
            }
            WaitFor(done, 2.5f);
        }
        return done();
    };
    const bool inverted = game::MainCamera::isInverted();
    const float viewX = game::MainCamera::instance()->transform()->position().x;
    ASSERT_TRUE(throwRight([&] { return walk->cutCount == 1; })) << "the pins stayed in view";
    EXPECT_NEAR(game::MainCamera::instance()->transform()->position().x - viewX,
                game::MainCamera::instance()->worldSize().x, 0.01f)
        << "the view moved a screen to the right";
    EXPECT_NE(game::MainCamera::isInverted(), inverted);
    EXPECT_EQ(walk->state, game::WalkSceneState::State::FollowPin) << "she does not leave yet";
    ASSERT_TRUE(WaitFor([&] { return Walker()->isVisible(); }, 12))
        << "she never followed the pins";
    Wait(1.5f);
    Shoot("walk-moved");

    ASSERT_TRUE(throwRight([&] { return walk->state != game::WalkSceneState::State::FollowPin; }))
        << "the second throw to the right did not send her off";
    EXPECT_EQ(walk->delayedCutDirection, game::Direction::Right);
    EXPECT_FALSE(Ended("shitfinished")) << "she walks off first";
    engine::GameObject* pinsOnGround = Prop("Change/Pins On Ground")->gameObject();
    ASSERT_TRUE(WaitFor([&] { return pinsOnGround->activeSelf(); }, 15)) << "the cut never came";
    EXPECT_FALSE(PinNo(1)->gameObject()->activeSelf()) << "the thrown pins are gone";
    EXPECT_EQ(game::MainCamera::isInverted(), inverted) << "the cut turns the view back";
    ASSERT_TRUE(WaitFor([&] { return Walker()->currentAction() == "anim-sexchange-plugpins"; }, 8))
        << "she never reached the pins";
    EXPECT_TRUE(Walker()->isVisible()) << "she arrives in view";
    EXPECT_FALSE(pinsOnGround->activeSelf()) << "she has picked them up";
    Wait(0.4f);
    Shoot("cut-arrival");
    ASSERT_TRUE(WaitFor([&] { return Ended("shitfinished"); }, 10));
    EXPECT_FALSE(Walker()->isFemale()) << "the pins put on, he is a man again";
    ASSERT_TRUE(InSubScene("Two Cables", 3));
    EXPECT_TRUE(Script()->shitFinished);
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

// A player who reached level 3 picks it in the level menu (the pause menu) while playing an
// earlier level: the story is loaded afresh at the two cables, the first cable drops from
// its hook and the second still hangs.
class Level3FromTheMenu : public Level3PlayTest {
protected:
    Level3FromTheMenu() : Level3PlayTest(1) {}
    static std::string Screen() {
        game::ObjectFSMState* s =
            game::GameGUI::machine() ? game::GameGUI::machine()->currentState() : nullptr;
        return s ? s->classInfo().name : "none";
    }
    void TapWidget(engine::Transform* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Vec3 c[4];
        widget->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        TapAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }
};

TEST_F(Level3FromTheMenu, TheFourthLevelButtonStartsTheTwoCables) {
    ASSERT_TRUE(InSubScene("First Cable", 3));
    game::Progress::SetLevelProgress(3);
    engine::Transform* gui = game::GameGUI::instance()->transform();
    TapWidget(gui->Find("Play/Pause"));
    ASSERT_EQ(Screen(), "GUILevels");
    engine::Transform* buttons = gui->Find("Menu/Levels");
    ASSERT_GT(buttons->childCount(), 3);
    TapWidget(buttons->GetChild(3));
    ASSERT_TRUE(InSubScene("Two Cables", 10)) << "now in " << Current();
    ASSERT_TRUE(WaitFor([] { return Screen() == "GUIPlay"; }, 1));
    Wait(1);
    EXPECT_EQ(game::GameScene::lastEnteredScene, 3);
    EXPECT_FALSE(
        Prop("Two Cables/Left Cable/Plug")->GetComponent<engine::Rigidbody2D>()->isKinematic())
        << "the first cable is free";
    EXPECT_TRUE(
        Prop("Two Cables/Right Cable/Plug")->GetComponent<engine::Rigidbody2D>()->isKinematic())
        << "the second waits for the first visit";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, Level3Route, ::testing::Values(0, 1), [](const auto& info) {
    return info.param == 0 ? "FirstAnswers" : "SecondAnswers";
});

}  // namespace
