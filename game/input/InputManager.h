// Turns the engine's touches and the held left mouse button (touch -1) into touch references
// with start, update and end events, and answers rectangle, click and swipe questions in
// screen pixels. Its pass runs first in the frame; Game::input() publishes the one manager.
#pragma once
#include <unordered_map>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "game/input/SwipeMode.h"
#include "game/input/TouchReference.h"

namespace engine {
struct Touch;
}

namespace game {

class InputManager : public engine::Component {
    ENGINE_CLASS(InputManager, engine::Component)
public:
    using TouchEvent = engine::Event<const TouchReferencePtr&>;
    static constexpr int kMouseFingerId = -1;

    // Swipe speed threshold relative to the main camera's view: 0.5 is one world unit per
    // second.
    static constexpr float swipeThresholdNormalized = 0.5f;

    // Ids of the tracked touches in the order they started (the mouse is -1), and the
    // references by id; the two always hold the same ids.
    std::vector<int> fingerIds;
    std::unordered_map<int, TouchReferencePtr> touchRefs;
    // The touches ended in the latest pass, in the order they were ended.
    std::vector<TouchReferencePtr> removedTouches;
    // Mouse position at the latest mouse start or update.
    engine::Vec3 lastMousePos;
    std::vector<int> idsToRemove;

    TouchEvent OnStartTouch;
    TouchEvent OnUpdateTouch;
    TouchEvent OnEndTouch;

    // Seconds (game time) during which nothing has been tracked.
    float noInputTime = 0;
    // While false, new touches start ignored and every rectangle and swipe test says no.
    bool inputEnabled = true;
    // Set when a rectangle test with feedback found the mouse pointer inside its rectangle;
    // cleared at the start of every pass.
    bool mouseOver = false;

    int touchCount() const { return static_cast<int>(fingerIds.size()); }
    // Null when the id is not tracked.
    TouchReferencePtr GetTouchReference(int fingerId) const;
    // Every tracked touch and every touch ended in this pass becomes ignored (they stay
    // tracked and keep raising their events).
    void ReleaseAllInput();
    void SetInputEnabled(bool enabled) { inputEnabled = enabled; }
    // Sets mouseOver when the mouse pointer is inside rect.
    void ShowMouseOver(const engine::Rect& rect);

    // Rectangles are in pixels from the bottom-left corner; the right and top edges are
    // outside. Every test says no while input is off; with showFeedback it sets mouseOver
    // when the pointer is inside, whatever the answer.
    // A tracked, not ignored touch is inside rect now.
    bool ContainsTouch(const engine::Rect& rect, bool showFeedback);
    bool ContainsTouch(const engine::Rect& rect, bool showFeedback, TouchReferencePtr& touch);
    // As ContainsTouch, for a touch that started in this pass.
    bool ContainsTouchDown(const engine::Rect& rect, bool showFeedback);
    bool ContainsTouchDown(const engine::Rect& rect, bool showFeedback, TouchReferencePtr& touch);
    // As ContainsTouch.
    bool ContainsTouchUp(const engine::Rect& rect, bool showFeedback);
    bool ContainsTouchUp(const engine::Rect& rect, bool showFeedback, TouchReferencePtr& touch);
    // A touch ended in this pass, not ignored, that both started and ended inside rect.
    bool ContainsClick(const engine::Rect& rect, bool showFeedback);

    // A tracked, not ignored touch left rect (or, with OutOrOver, crossed it) and moves
    // fast enough along swipeDir (x and y used). Needs a main camera for the threshold;
    // without one it says no and logs that once.
    bool CheckSwipe(engine::Vec3 swipeDir, const engine::Rect& rect, SwipeMode mode);
    // Over the whole screen, mode Out.
    bool CheckSwipe(engine::Vec3 swipeDir);
    bool IsSwipe(const TouchReference& touch, engine::Vec3 swipeDir);
    // Speed in pixels per second a swipe must exceed; 0 without a main camera.
    float SwipeThreshold();

    static void Reflect(engine::Reflector<InputManager>& r);
    void Update() override;

private:
    bool IsTracked(int fingerId) const { return touchRefs.count(fingerId) != 0; }
    void StartTouch(int fingerId, engine::Vec2 position);
    void UpdateTouch(const engine::Touch& touch);
    void UpdateMouse();
    void EndTouch(int fingerId);
    // The first tracked, not ignored touch inside rect (justStarted too when asked).
    bool FindTouchInside(const engine::Rect& rect, bool showFeedback, bool justStarted,
                         TouchReferencePtr* touch);
    bool warnedNoCamera_ = false;
};

}  // namespace game
