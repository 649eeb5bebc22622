// The couple by day (level 4) and the walkers played as a player plays them: level 4 started
// from the level menu; both cables dragged until the men stand, a tap on a man in the
// meeting pose, a tap on the couple apart, the third walking up, the chain of three stepped
// left with a finger held beside it, the fourth plugging on and leaving through the door
// ("door-exit") with the view following at the sub-scene's height. A screenshot of each
// stage (level4_*.png).
#include <algorithm>
#include "engine/ui/RectTransform.h"
#include "game/gui/GameGUI.h"
#include "game/props/Cable.h"
#include "game/props/CoupleCable.h"
#include "game/scenes/CouplePlugSceneState.h"
#include "game/scenes/WalkerChain.h"
#include "tests/play/RowFixture.h"

using ::testing::IsEmpty;

namespace {

class CouplePlayTest : public RowPlayTest {
protected:
    CouplePlayTest() : RowPlayTest(4, "level4_") {}
    static game::InteractiveObject* Figure(const std::string& path) {
        return PropComponent<game::InteractiveObject>(path);
    }
    void TapFigure(const game::InteractiveObject* f) {
        const engine::Rect r = f->screenRect();
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    std::string Now(const std::string& path) { return Figure(path)->currentAction(); }
    // The object is there and active.
    static bool Shown(const std::string& path) {
        engine::Transform* t = engine::FindRootObject("Story")->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    static std::string Screen() {
        game::ObjectFSMState* s = game::GameGUI::machine()->currentState();
        return s ? s->classInfo().name : "none";
    }
    static engine::Transform* Widget(const std::string& path) {
        engine::Transform* t = game::GameGUI::instance()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // A tap in the middle of a widget of the GUI.
    void TapWidget(engine::Transform* widget) {
        if (!widget) return;
        engine::Vec3 corners[4];
        widget->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        TapAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
};

// Level 4 as the level menu starts it: from another level, the pause button, the fifth
// level button, and the story loaded afresh at the couple by day with the men hanging on
// their cables.
TEST_F(CouplePlayTest, TheLevelMenuStartsLevelFourAtTheCouplesCables) {
    game::GameScene::SetScene(1);
    Wait(0.5f);
    ASSERT_EQ(entered.back(), "First Cable");
    TapWidget(Widget("Play/Pause"));
    ASSERT_EQ(Screen(), "GUILevels");
    engine::Transform* levels = Widget("Menu/Levels");
    ASSERT_TRUE(levels && levels->childCount() > 4);
    TapWidget(levels->GetChild(4));
    ASSERT_TRUE(WaitFor([] { return Screen() == "GUIPlay"; }, 10)) << Screen();
    EXPECT_EQ(entered.back(), "Couple By Day");
    EXPECT_EQ(game::GameScene::lastEnteredScene, 4);
    ASSERT_TRUE(WaitFor(
        [] {
            auto* left = PropComponent<game::InteractiveObject>("Couple By Day/Left");
            return left && left->gameObject()->GetComponentInChildren<game::PuppetLegs>();
        },
        2))
        << "the left man hangs as a puppet";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

TEST_F(CouplePlayTest, LevelFourPlaysFromTheCablesToTheDoor) {
    const std::string day = "Couple By Day";
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back(), day);
    auto* leftLegs =
        Figure(day + "/Left")->gameObject()->GetComponentInChildren<game::PuppetLegs>();
    ASSERT_NE(leftLegs, nullptr) << "the left man hangs as a puppet";
    Wait(0.5f);
    Shoot("day_limp");
    ASSERT_TRUE(PullBothUntilStanding(day)) << "left " << leftLegs->currentStep;
    Shoot("day_standing");
    // Back to their drawings, the two meet and wait for a tap.
    ASSERT_TRUE(WaitFor([&] { return Now(day + "/Left") == "anim-cc-meet2-L-idle"; }, 4));
    Shoot("day_meeting");
    TapFigure(Figure(day + "/Left"));
    Wait(1.0f);
    Shoot("day_unplugging");
    ASSERT_TRUE(WaitFor([&] { return Now(day + "/Couple") == "anim-cc-seperated-idle"; }, 6));
    Shoot("day_apart");
    TapFigure(Figure(day + "/Couple"));
    Wait(2.0f);
    Shoot("day_third_walks_up");
    // The third walks up, and the walkers follow.
    ASSERT_TRUE(WaitFor([&] { return !entered.empty() && entered.back() == "Walkers"; }, 12));
    for (const char* cable : {"/Left Cable", "/Right Cable"})
        EXPECT_FALSE(Shown(day + cable)) << "the cables fell away and went";
    auto* chain = engine::FindObjectOfType<game::WalkerChain>();
    ASSERT_TRUE(
        WaitFor([&] { return (chain = engine::FindObjectOfType<game::WalkerChain>()); }, 6));
    Wait(0.5f);
    Shoot("walkers_plugged");
    // A finger held left of the chain steps it left until the fourth meets it.
    finger.TouchDown(0, {6, kHeight / 2.0f});
    ASSERT_TRUE(WaitFor([&] { return chain->atFinalPosition; }, 8));
    finger.TouchUp(0);
    runtime.StepFrame(kFrame);
    Shoot("walkers_fourth_waits");
    Wait(2.0f);
    Shoot("walkers_fourth_plugs");
    ASSERT_TRUE(WaitFor([&] { return Ended("fourthfinished"); }, 20));
    // The view follows the fourth to the door at the sub-scene's height: it never sinks
    // toward the world's origin below the sub-scene, and the floor stays in view.
    const float viewY = Prop("Walkers/View")->position().y;
    float lowest = viewY, highest = viewY;
    auto watchView = [&] {
        const float y = engine::Camera::main()->transform()->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        return Ended("door-exit");
    };
    WaitFor(watchView, 1.5f);
    Shoot("walkers_unplug");
    ASSERT_TRUE(
        WaitFor([&] { return watchView() || Now("Walkers/Fourth") == "anim-walk-door"; }, 20));
    Wait(0.3f);
    Shoot("walkers_door");
    ASSERT_TRUE(WaitFor(watchView, 30));
    EXPECT_NEAR(lowest, viewY, 0.5f);
    EXPECT_NEAR(highest, viewY, 0.5f);
    EXPECT_EQ(endings.back(), "door-exit");
    ASSERT_TRUE(WaitFor([&] { return entered.back() == "Two Hands"; }, 3));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

// Level 4 set a second time in the same session, after a first visit that got so far: the
// men hang on their cables again, every link where it lay at the first entrance, and the
// cables pull them up and the two meet as the first time.
struct SecondVisit {
    const char* name;
    bool playedToTheSeparation;  // else one loose plug dragged away, no more
};

class CoupleSecondVisitTest : public CouplePlayTest,
                              public ::testing::WithParamInterface<SecondVisit> {};

TEST_P(CoupleSecondVisitTest, FindsTheCablesWhereTheyLayAtTheFirstEntrance) {
    const std::string day = "Couple By Day";
    ASSERT_EQ(entered.back(), day);
    std::vector<std::pair<game::CableItem*, engine::Vec2>> links;
    for (const char* man : {"Left", "Right"}) {
        auto* cable = PropComponent<game::Cable>(day + "/" + man + " Cable");
        ASSERT_NE(cable, nullptr);
        ASSERT_FALSE(cable->cableItems.empty());
        for (const auto& link : cable->cableItems)
            links.emplace_back(link.get(), link->transform()->position().xy());
    }
    if (GetParam().playedToTheSeparation) {
        ASSERT_TRUE(PullBothUntilStanding(day));
        ASSERT_TRUE(WaitFor([&] { return Now(day + "/Left") == "anim-cc-meet2-L-idle"; }, 4));
        TapFigure(Figure(day + "/Left"));
        ASSERT_TRUE(WaitFor([&] { return Now(day + "/Couple") == "anim-cc-seperated-idle"; }, 6));
        Wait(game::CoupleCable::kRemoveDelay);
        ASSERT_FALSE(Shown(day + "/Left Cable")) << "the cables went";
    } else {
        PullUntilStanding(day, "Right", 1);
    }
    game::GameScene::SetScene(1);
    Wait(0.5f);
    ASSERT_EQ(entered.back(), "First Cable");
    game::GameScene::SetScene(4);
    Wait(0.5f);
    ASSERT_EQ(entered.back(), day);
    Shoot(std::string("second_visit_") + GetParam().name);
    for (const auto& [link, at] : links) {
        ASSERT_TRUE(link) << "a link of the first entrance was destroyed";
        EXPECT_TRUE(link->gameObject()->activeInHierarchy()) << link->gameObject()->path();
        EXPECT_LT((link->transform()->position().xy() - at).magnitude(), 0.3f)
            << link->gameObject()->path() << " is not where it lay";
    }
    for (const char* man : {"Left", "Right"}) {
        auto* hand = PropComponent<engine::Rigidbody2D>(day + "/" + man + " Hand Plug");
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->isSimulated()) << man << " hand plug";
    }
    ASSERT_TRUE(PullBothUntilStanding(day)) << "the cables pull the men up again";
    EXPECT_TRUE(WaitFor([&] { return Now(day + "/Left") == "anim-cc-meet2-L-idle"; }, 4))
        << "the two meet: " << Now(day + "/Left");
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(LevelFour, CoupleSecondVisitTest,
                         ::testing::Values(SecondVisit{"pulled", false},
                                           SecondVisit{"separated", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
