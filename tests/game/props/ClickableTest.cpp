// World buttons: what a press that starts and ends on or off the button raises, toggle
// switches and their sounds, input switched off, deactivation, and a button on a plug.
#include <gmock/gmock.h>
#include <functional>
#include "game/input/PointerManager.h"
#include "game/props/Clickable.h"
#include "game/props/PlugTestSupport.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Scripted mouse input is sent at world positions and run through frames, and the tests then
// compare the button's state flags, the events its listeners wrote to a shared journal and the
// sounds it played. Journal and sounds are both read as what happened since the last look, so a
// test must take them at the right moments to keep one step's results out of the next. The cases
// cover clicks, toggle switches, disabled input, a button mounted on a plug, pointer queries and a
// missing area.
class ClickableTest : public plugtest::PlugTest {
protected:
    ClickableTest() { scripted.SetMousePresent(true); }

    // A round button of radius 0.5 at `at`, its events written into the journal.
    game::Clickable* Button(Vec2 at, bool toggle = false) {
        GameObject* go = GameObject::Create("Button");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* area = go->AddComponent<CircleCollider2D>();
        area->SetRadius(0.5f);
        auto* b = go->AddComponent<game::Clickable>();
        b->interactionArea = area;
        b->isToggleSwitch = toggle;
        b->downSound = {downSound};
        b->upSound = {upSound};
        b->onPress.AddListener([this] { journal.push_back("press"); });
        b->onDown.AddListener([this] { journal.push_back("down"); });
        b->onRelease.AddListener([this] { journal.push_back("release"); });
        b->onToggle.AddListener([this] { journal.push_back("toggle"); });
        return b;
    }
    void MouseAt(Vec2 world) { scripted.MouseMove(Screen(world)); }
    void Press(Vec2 world) {
        // The pointer moves before the button goes down, so the press starts at the given place
        // and not where the previous step left the mouse.
        MouseAt(world);
        scripted.MouseDown();
        Frames(2);
    }
    void Release(Vec2 world) {
        MouseAt(world);
        scripted.MouseUp();
        Frames(2);
    }
    // The sounds played since the last look: "d" for down, "u" for up.
    std::string Sounds() {
        // Both sounds are asked about on every call, so neither is left over for the next look.
        // The string tells which sounds played, not their order or number: "du" would also result
        // if up came first.
        return std::string(Played(downSound) ? "d" : "") + (Played(upSound) ? "u" : "");
    }

    game::SoundDefinition* downSound = Probe("button-down");
    game::SoundDefinition* upSound = Probe("button-up");
};

TEST_F(ClickableTest, OnlyAPressThatStartsAndEndsOnTheButtonIsAClick) {
    struct Case {
        const char* name;
        Vec2 start, end;
        std::vector<std::string> events;
        bool downMidway;
    };
    const Vec2 on{0, 0}, off{2, 0};
    for (const Case& c :
         {Case{"on and on", on, on, {"down", "press", "release"}, true},
          Case{"on, then off", on, off, {"down", "release"}, true},
          Case{"off, then on", off, on, {}, false}, Case{"off and off", off, off, {}, false}}) {
        SCOPED_TRACE(c.name);
        game::Clickable* b = Button(on);
        Frame();
        Press(c.start);
        EXPECT_EQ(b->isDown, c.downMidway);
        // The exact comparison is fine here, since the case's points are copies of the same
        // constants.
        EXPECT_EQ(b->isHit, c.start == on);
        MouseAt(c.end);
        Frames(2);
        EXPECT_EQ(b->isHit, c.end == on);
        // The mouse button is still pressed at this point. In "on, then off" isDown has already
        // dropped to false, although it was true midway.
        EXPECT_EQ(b->isDown, c.start == on && c.end == on) << "held only while over it";
        Release(c.end);
        EXPECT_FALSE(b->isDown);
        EXPECT_FALSE(b->wasPressStarted);
        EXPECT_THAT(TakeJournal(), ElementsAreArray(c.events));
        // The next case puts its button at the same spot, so this one must be gone or both would
        // lie under the pointer.
        DestroyImmediate(b->gameObject());
        Sounds();
    }
}

TEST_F(ClickableTest, AToggleSwitchFlipsOnEachClickAndSoundsDownOnPressAndUpOnRelease) {
    game::Clickable* b = Button({0, 0}, /*toggle=*/true);
    Frame();
    EXPECT_EQ(Sounds(), "") << "nothing to catch up with at the start";
    // Both passes use the same button, so the second one starts from the switched-on state that
    // the first one left.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switching on" : "switching off");
        Press({0, 0});
        EXPECT_EQ(Sounds(), "d");
        // While held, the state is 2, above both resting states, 1 for on and 0 for off. Every
        // press is therefore a rise with the down sound and every release a fall with the up
        // sound: 0 to 2 to 1 when switching on, 1 to 2 to 0 when switching off.
        EXPECT_EQ(b->lastState, 2);
        Release({0, 0});
        EXPECT_EQ(b->toggleOn(), on);
        EXPECT_EQ(Sounds(), "u") << "the flip itself is silent; the release falls to the new state";
        EXPECT_EQ(b->lastState, on ? 1 : 0);
        // The toggle event comes before press, so listeners to press run after those that react to
        // the flip.
        EXPECT_THAT(TakeJournal(), ElementsAre("down", "toggle", "press", "release"));
    }
    // A press that ends off the switch does not flip it.
    Press({0, 0});
    Release({3, 0});
    EXPECT_FALSE(b->toggleOn());
    EXPECT_EQ(Sounds(), "du") << "down on the press, up when the pointer left it";

    // Switched on by code, then deactivated: off at once, with its sound and event.
    b->SetToggleOn(true);
    // The state rises from 0 to 1 without a press, and that too plays the down sound once a frame
    // has run.
    Frame();
    EXPECT_EQ(Sounds(), "d");
    // The toggle event from switching on by code is discarded here, so the one expected below can
    // only come from the deactivation.
    TakeJournal();
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->toggleOn());
    EXPECT_THAT(TakeJournal(), ElementsAre("toggle"))
        << "raised at once, not at the end of a frame";
    EXPECT_EQ(Sounds(), "u");
}

TEST_F(ClickableTest, PressesNeedInputOnAtTheStartAndAtTheEnd) {
    game::Clickable* b = Button({0, 0});
    Frame();
    // Begun while input is off: never a press.
    input->SetInputEnabled(false);
    Press({0, 0});
    input->SetInputEnabled(true);
    // Input is on again when the mouse button goes up, but the press was never recorded as
    // started, so there is nothing to complete.
    Release({0, 0});
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // Ended while input is off: not completed, so still held while the pointer stays on
    // it, and completed by the next ending touch.
    Press({0, 0});
    input->SetInputEnabled(false);
    Release({0, 0});
    EXPECT_TRUE(b->wasPressStarted);
    EXPECT_TRUE(b->isDown);
    EXPECT_THAT(TakeJournal(), ElementsAre("down"));
    input->SetInputEnabled(true);
    // The button still counts as held from the first press, so this one raises no second "down".
    // The journal below holds only "press" and "release".
    Press({0, 0});
    Release({0, 0});
    EXPECT_THAT(TakeJournal(), ElementsAre("press", "release"));
}

TEST_F(ClickableTest, AButtonOnAPlugWorksOnlyWhileThePlugSitsInASocket) {
    game::Plug* socket = Female("Socket", {0, 0}, 90, RigidbodyType2D::Static);
    game::Plug* knob = Male("Knob", {0, 2}, 90);
    auto* area = knob->gameObject()->AddComponent<CircleCollider2D>();
    area->SetRadius(0.4f);
    auto* b = knob->gameObject()->AddComponent<game::Clickable>();
    b->interactionArea = area;
    // Only onPress is listened to here, so the journal stays empty unless a full click is made.
    b->onPress.AddListener([this] { journal.push_back("press"); });
    Frame();
    // The test never assigns the plug. The button has found the one on its own object by the end
    // of the first frame.
    ASSERT_EQ(b->plug.get(), knob);

    Vec2 middle = knob->transform()->position().xy();
    Press(middle);
    EXPECT_FALSE(b->isHit) << "unplugged: no hit";
    EXPECT_FALSE(b->isDown);
    Release(middle);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // The knob is put just 0.05 from the socket and gets three frames to plug itself in.
    knob->transform()->SetPosition({0, 0.05f, 0});
    Frames(3);
    ASSERT_EQ(knob->plugged.get(), socket);
    knob->body()->SetBodyType(RigidbodyType2D::Kinematic);  // a click must not pull it out
    // The position is read again because plugging in may have moved the knob from where it was
    // placed.
    middle = knob->transform()->position().xy();
    Press(middle);
    EXPECT_TRUE(b->isDown);
    Release(middle);
    EXPECT_THAT(TakeJournal(), ElementsAre("press"));
}

TEST_F(ClickableTest, ThePointerStatePointsOverTheButtonUntilItIsGone) {
    game::Clickable* b = Button({0, 0});
    Frame();
    for (auto [at, pointing] : {std::pair{Vec2{0.2f, 0}, true}, std::pair{Vec2{2, 0}, false}}) {
        MouseAt(at);
        Frames(2);
        EXPECT_EQ(game::PointerManager::IsPointing(Screen(at)), pointing);
    }
    // The pointer returns to the button first. Otherwise the query below would be false anyway, as
    // it was at (2, 0).
    MouseAt({0, 0});
    Frames(2);
    DestroyImmediate(b->gameObject());
    // No frame runs between the destruction and this query, so the button has to unregister while
    // it is being destroyed.
    EXPECT_FALSE(game::PointerManager::IsPointing(Screen({0, 0})))
        << "a destroyed button unregisters";
}

TEST_F(ClickableTest, AButtonWithoutAreaSaysSoAndIsNeverHit) {
    GameObject* go = GameObject::Create("Bare Button");
    auto* b = go->AddComponent<game::Clickable>();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Clickable 'Bare Button' has no interactionArea"));
    // The object stands at the origin, so this press lands right on it and still must not count as
    // a hit.
    Press({0, 0});
    EXPECT_FALSE(b->isHit);
    Release({0, 0});
}

}  // namespace
