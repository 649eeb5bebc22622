// Buttons and pointer events: when a click counts, state transitions, event triggers, and
// fingers and the mouse never pressing twice.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/core/Error.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

enum class Via { Mouse, Finger };
enum class Step { Down, Move, Up };
struct Gesture {
    Step step;
    Vec2 at;
};

// Members are built in declaration order, and each one needs those above it: the canvas carries
// the background, whose object carries the button and the label's parent.
class ButtonTest : public UITest {
protected:
    Canvas* canvas = OverlayCanvas();
    Image* background = ImageWidget("button", canvas->gameObject(), {100, 100}, {200, 100});
    Button* button = background->gameObject()->AddComponent<Button>();
    Text* label =
        Widget("label", background->gameObject(), {20, 20}, {100, 40})->AddComponent<Text>();
    int clicks = 0;

    ButtonTest() {
        label->text = "Press";
        button->onClick.AddListener([this] { ++clicks; });
        // With no fade, a tint reaches its full colour at once, so tests can compare colours
        // exactly after one frame. The fade test sets its own duration.
        button->colors.fadeDuration = 0;
    }

    // Each step in its own frame.
    void Play(Via via, const std::vector<Gesture>& steps) {
        for (const Gesture& g : steps) {
            // The mouse is moved before its button changes, so a press or release happens at the
            // step's own position.
            if (via == Via::Mouse) {
                input.MouseMove(g.at);
                if (g.step == Step::Down) input.MouseDown();
                if (g.step == Step::Up) input.MouseUp();
            } else {
                if (g.step == Step::Down) input.TouchDown(0, g.at);
                if (g.step == Step::Move) input.MoveTo(0, g.at);
                // A finger's release carries no position of its own. The finger is therefore moved
                // first and given a frame there, and then lifted in a second one, so an Up step
                // takes two frames where the mouse needs one.
                if (g.step == Step::Up) {
                    input.MoveTo(0, g.at);
                    Frame();
                    input.TouchUp(0);
                }
            }
            Frame();
        }
    }
};

// The button spans 100..300 × 100..200, its label 120..220 × 120..160.
const Vec2 kInside{250, 180}, kOnLabel{130, 130}, kOutside{500, 500};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheButton) {
    struct Case {
        const char* what;
        std::vector<Gesture> steps;
        bool interactable;
        int clicks;
    };
    // The label case presses a child of the button and releases on the background beside it. It
    // counts as a click because both points belong to the same button, even though different
    // graphics lie under them.
    const Case cases[] = {
        {"press and release inside", {{Step::Down, kInside}, {Step::Up, kInside}}, true, 1},
        {"released outside",
         {{Step::Down, kInside}, {Step::Move, kOutside}, {Step::Up, kOutside}},
         true,
         0},
        {"pressed outside, released inside",
         {{Step::Down, kOutside}, {Step::Move, kInside}, {Step::Up, kInside}},
         true,
         0},
        {"out and back in before the release",
         {{Step::Down, kInside},
          {Step::Move, kOutside},
          {Step::Move, kInside},
          {Step::Up, kInside}},
         true,
         1},
        {"pressed on the label, released beside it",
         {{Step::Down, kOnLabel}, {Step::Up, kInside}},
         true,
         1},
        {"not interactable", {{Step::Down, kInside}, {Step::Up, kInside}}, false, 0},
    };
    for (Via via : {Via::Mouse, Via::Finger}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(via == Via::Mouse ? "mouse: " : "finger: ") + c.what);
            // One button serves all twelve runs, six cases with each kind of pointer, so the count
            // has to start afresh each time.
            clicks = 0;
            button->interactable = c.interactable;
            // Parks the pointer off the button, so that no case inherits the place where the
            // previous one ended. The frame it runs also lets the button notice the new
            // interactable value before the gesture starts.
            Play(via, {{Step::Move, kOutside}});
            Play(via, c.steps);
            EXPECT_EQ(clicks, c.clicks);
        }
    }
}

// With touch supported, one finger also shows up as mouse button 0. If the UI handled both as
// presses, the single tap would be counted twice.
TEST_F(ButtonTest, AFingerPressesOnceThoughTheMouseFollowsIt) {
    input.SetTouchSupported(true);
    input.TouchDown(0, kInside);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the platform's mouse is the same press
    input.TouchUp(0);
    Frame();
    // A further frame gives a second click, from the mouse that follows the finger, the chance to
    // appear before the count is read.
    Frame();
    EXPECT_EQ(clicks, 1);
}

// The four colours differ, so the tint alone tells which state is shown. Leaving while held drops
// the pressed colour, and a release back inside ends in the highlighted one because the pointer is
// still over the button.
TEST_F(ButtonTest, ColourTintShowsEachState) {
    button->colors.normalColor = {1, 1, 1, 1};
    button->colors.highlightedColor = {0.9f, 0.9f, 0.5f, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    Frame();
    EXPECT_EQ(background->tintColor(), button->colors.normalColor);
    Play(Via::Mouse, {{Step::Move, kInside}});
    EXPECT_EQ(background->tintColor(), button->colors.highlightedColor);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    Play(Via::Mouse, {{Step::Down, kInside}});
    EXPECT_EQ(background->tintColor(), button->colors.pressedColor);
    Play(Via::Mouse, {{Step::Move, kOutside}});  // still held, but the pointer left
    EXPECT_EQ(background->tintColor(), button->colors.normalColor);
    Play(Via::Mouse, {{Step::Move, kInside}, {Step::Up, kInside}});
    EXPECT_EQ(background->tintColor(), button->colors.highlightedColor);
    button->interactable = false;  // noticed by the button's own update
    Frame();
    EXPECT_EQ(background->tintColor(), button->colors.disabledColor);
    // The tint multiplies the graphic's own colour in what is drawn.
    background->color = {1, 0.5f, 1, 1};
    // No frame runs after the colour is set, so tint() has to work from the current one. Green is
    // 0.5 × 0.2 = 0.1, and alpha is 1 × 0.5 from the disabled colour.
    Color drawn = background->tint();
    EXPECT_FLOAT_EQ(drawn.g, 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(drawn.a, 0.5f);
}

TEST_F(ButtonTest, TintFadesOnRealTimeEvenWhenTheGameIsPaused) {
    button->colors.fadeDuration = 0.1f;
    button->colors.pressedColor = {0, 0, 0, 1};
    // On game time the fade would stand still from here on and never reach the pressed colour.
    Time::SetTimeScale(0);
    Play(Via::Mouse, {{Step::Down, kInside}});
    Frame();  // a sixtieth of a second into the tenth of a second
    // Strictly between the ends: neither a tint that jumps straight to black nor one that never
    // starts would pass.
    float r = background->tintColor().r;
    EXPECT_GT(r, 0.0f);
    EXPECT_LT(r, 1.0f);
    runtime.StepFrames(10);
    EXPECT_EQ(background->tintColor(), button->colors.pressedColor);
}

TEST_F(ButtonTest, SpriteSwapShowsTheStateSprites) {
    // Each call makes a texture and sprite of its own. The pixels are all alike, so the checks
    // tell the states apart by which sprite is active, not by how it looks.
    auto sprite = [](const char* name) {
        auto tex = std::make_shared<Texture>(name, engine::Image(4, 4, {255, 255, 255, 255}));
        return Sprite::FromTexture(tex, 100);
    };
    button->transition = Transition::SpriteSwap;
    button->spriteState.highlightedSprite = sprite("hover");
    button->spriteState.pressedSprite = sprite("pressed");
    button->spriteState.disabledSprite = sprite("disabled");
    background->sprite = sprite("normal");
    Frame();
    EXPECT_EQ(background->activeSprite(), background->sprite);
    Play(Via::Mouse, {{Step::Move, kInside}});
    EXPECT_EQ(background->activeSprite(), button->spriteState.highlightedSprite);
    Play(Via::Mouse, {{Step::Down, kInside}});
    EXPECT_EQ(background->activeSprite(), button->spriteState.pressedSprite);
    Play(Via::Mouse, {{Step::Up, kInside}, {Step::Move, kOutside}});
    EXPECT_EQ(background->activeSprite(), background->sprite);
    // SetInteractable shows the disabled sprite at once, with no frame before the check. Writing
    // the field directly, as the tint test does, waits for the button's next update.
    button->SetInteractable(false);
    EXPECT_EQ(background->activeSprite(), button->spriteState.disabledSprite);
}

TEST_F(ButtonTest, EventTriggerHearsEnterDownUpClickExitInOrder) {
    auto* trigger = background->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerEnter, "enter"},
        {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},
        {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}};
    // Every handler keeps its own copy of its name, while all of them append to the one list,
    // which therefore records the order across event types.
    for (auto& [type, name] : kinds)
        trigger->AddEntry(type, [&heard, n = std::string(name)] { heard.push_back(n); });
    Vec2 pressedAt;
    // A second entry for PointerDown runs beside the first: "down" must still be heard, and this
    // one reads the press position from the event data.
    trigger->AddEntry(EventTriggerType::PointerDown,
                      [&pressedAt](PointerEventData* e) { pressedAt = e->pressPosition; });

    // Moving from the button onto its label stays inside the button: no exit, no enter.
    Play(Via::Mouse, {{Step::Move, kInside},
                      {Step::Move, kOnLabel},
                      {Step::Down, kOnLabel},
                      {Step::Up, kInside},
                      {Step::Move, kOutside}});
    // The release lands on the background though the press was on the label, and still gives a
    // click. The click comes after the up, and the exit only once the pointer leaves the whole
    // button.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(pressedAt, kOnLabel);
}

// The throwing handler sits on the same object as the button and answers the same click. The
// button's own listener must still count it, and the log must carry both the error's message and
// the name of the component it came from.
TEST_F(ButtonTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    auto* trigger = background->gameObject()->AddComponent<EventTrigger>();
    trigger->AddEntry(EventTriggerType::PointerClick, [] { throw Error("broken handler"); });
    Play(Via::Mouse, {{Step::Down, kInside}, {Step::Up, kInside}});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EventTrigger"));
}

}  // namespace
