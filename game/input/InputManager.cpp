/*
 * Runs one pass per frame that compares the engine's touches and the left mouse button with the
 * tracked references, then ends, updates and starts touches and raises the matching events. The
 * rectangle, click and swipe tests read what the latest pass left behind: live touches from
 * fingerIds and touchRefs, finished ones from removedTouches. References are shared, so setting
 * ignoreInput on one hides that touch from these tests wherever it is held. The on/off switch
 * silences the tests, but the pass itself keeps tracking.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/FrameTime.h"
#include "game/util/GeometryUtils.h"

namespace game {

ENGINE_REGISTER(InputManager)

namespace {
// Directions no longer than this count as no direction, which avoids dividing by a length near
// zero.
constexpr float kSwipeDirectionEpsilon = 0.00001f;

bool HasEnded(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}

const engine::Touch* FindEngineTouch(const std::vector<engine::Touch>& touches, int fingerId) {
    for (const auto& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}
}  // namespace

void InputManager::Reflect(engine::Reflector<InputManager>& r) {
    // The pass runs before every other per-frame update.
    r.ExecutionOrder(-1000)
        .Method("ReleaseAllInput", &InputManager::ReleaseAllInput)
        .Method("SetInputEnabled", &InputManager::SetInputEnabled);
}

TouchReferencePtr InputManager::GetTouchReference(int fingerId) const {
    auto it = touchRefs.find(fingerId);
    return it != touchRefs.end() ? it->second : nullptr;
}

// Only touches that exist now are affected; one that starts later takes its ignoreInput from
// inputEnabled alone.
void InputManager::ReleaseAllInput() {
    for (auto& [id, touch] : touchRefs) touch->ignoreInput = true;
    for (auto& touch : removedTouches) touch->ignoreInput = true;
}

void InputManager::ShowMouseOver(const engine::Rect& rect) {
    if (rect.Contains(engine::Input::mousePosition())) mouseOver = true;
}

// ---- the pass ----

void InputManager::Update() {
    mouseOver = false;
    idsToRemove.clear();
    removedTouches.clear();

    const std::vector<engine::Touch>& touches = engine::Input::touches();
    // Ids are collected first and ended afterwards, because EndTouch erases from fingerIds, which
    // this loop is walking. A finger seen as ended in one pass stays tracked until the next, so
    // its last position can still be tested for a frame, and its click is reported in the pass
    // that removes it.
    for (int id : fingerIds) {
        if (id == kMouseFingerId) continue;
        if (!FindEngineTouch(touches, id) || touchRefs.at(id)->ended) idsToRemove.push_back(id);
    }
    for (int id : idsToRemove) EndTouch(id);

    for (const engine::Touch& t : touches) {
        if (IsTracked(t.fingerId))
            UpdateTouch(t);
        else
            StartTouch(t.fingerId, t.position);
    }

    // The mouse counts only while there are no touches. A finger ends a held mouse touch, and the
    // mouse then needs a new press to start again.
    if (touches.empty()) {
        if (engine::Input::GetMouseButtonDown(0) && !IsTracked(kMouseFingerId)) {
            engine::Vec2 mouse = engine::Input::mousePosition();
            lastMousePos = engine::Vec3(mouse);
            StartTouch(kMouseFingerId, mouse);
        } else if (IsTracked(kMouseFingerId)) {
            UpdateMouse();
        }
        // A press and release within one frame starts and ends in this same pass.
        if (IsTracked(kMouseFingerId) && !engine::Input::GetMouseButton(0))
            EndTouch(kMouseFingerId);
    } else if (IsTracked(kMouseFingerId)) {
        EndTouch(kMouseFingerId);
    }

    // A pass that ends the last touch already adds its frame time here.
    if (!fingerIds.empty())
        noInputTime = 0;
    else
        noInputTime += engine::Time::deltaTime();
}

void InputManager::StartTouch(int fingerId, engine::Vec2 position) {
    auto touch = std::make_shared<TouchReference>();
    touchRefs[fingerId] = touch;
    fingerIds.push_back(fingerId);
    touch->fingerId = fingerId;
    touch->startPosition = position;
    touch->position = position;
    touch->startTime = FrameTime();
    touch->justStarted = true;
    touch->ignoreInput = !inputEnabled;
    // Raised after the touch is registered and filled in, so a handler can already look it up by
    // id.
    OnStartTouch.Raise(touch);
}

void InputManager::UpdateTouch(const engine::Touch& t) {
    TouchReferencePtr touch = touchRefs.at(t.fingerId);
    // This only marks the touch; the next pass removes it.
    if (HasEnded(t)) touch->ended = true;
    // The stored position is still the previous pass's here, so it must be overwritten only after
    // the difference is taken.
    touch->deltaPosition = t.position - touch->position;
    touch->overallDeltaPosition += touch->deltaPosition;
    touch->deltaTime = engine::Time::deltaTime();
    touch->overallDeltaTime += touch->deltaTime;
    touch->position = t.position;
    touch->justStarted = false;
    OnUpdateTouch.Raise(touch);
}

void InputManager::UpdateMouse() {
    TouchReferencePtr touch = touchRefs.at(kMouseFingerId);
    engine::Vec2 mouse = engine::Input::mousePosition();
    touch->deltaPosition = mouse - lastMousePos.xy();
    touch->overallDeltaPosition += touch->deltaPosition;
    touch->deltaTime = engine::Time::deltaTime();
    touch->overallDeltaTime += touch->deltaTime;
    touch->justStarted = false;
    touch->position = mouse;
    lastMousePos = engine::Vec3(mouse);
    OnUpdateTouch.Raise(touch);
}

void InputManager::EndTouch(int fingerId) {
    // This copy keeps the reference alive after it is erased from the map. OnEndTouch is raised
    // last, so a handler finds the touch in removedTouches but no longer by its id.
    TouchReferencePtr touch = touchRefs.at(fingerId);
    touch->ended = true;
    removedTouches.push_back(touch);
    std::erase(fingerIds, fingerId);
    touchRefs.erase(fingerId);
    OnEndTouch.Raise(touch);
}

// ---- rectangle tests ----

bool InputManager::FindTouchInside(const engine::Rect& rect, bool showFeedback, bool justStarted,
                                   TouchReferencePtr* found) {
    // Cleared before any return, so a "no" leaves the caller with null and not with an earlier
    // touch.
    if (found) found->reset();
    if (!inputEnabled) return false;
    // Done before the touches are searched, so hovering gives feedback even when nothing is
    // pressed.
    if (showFeedback) ShowMouseOver(rect);
    for (int id : fingerIds) {
        const TouchReferencePtr& touch = touchRefs.at(id);
        if (touch->ignoreInput || (justStarted && !touch->justStarted)) continue;
        if (rect.Contains(touch->position)) {
            if (found) *found = touch;
            return true;
        }
    }
    return false;
}

bool InputManager::ContainsTouch(const engine::Rect& rect, bool showFeedback) {
    return FindTouchInside(rect, showFeedback, false, nullptr);
}
bool InputManager::ContainsTouch(const engine::Rect& rect, bool showFeedback,
                                 TouchReferencePtr& touch) {
    return FindTouchInside(rect, showFeedback, false, &touch);
}
bool InputManager::ContainsTouchDown(const engine::Rect& rect, bool showFeedback) {
    return FindTouchInside(rect, showFeedback, true, nullptr);
}
bool InputManager::ContainsTouchDown(const engine::Rect& rect, bool showFeedback,
                                     TouchReferencePtr& touch) {
    return FindTouchInside(rect, showFeedback, true, &touch);
}
bool InputManager::ContainsTouchUp(const engine::Rect& rect, bool showFeedback) {
    return FindTouchInside(rect, showFeedback, false, nullptr);
}
bool InputManager::ContainsTouchUp(const engine::Rect& rect, bool showFeedback,
                                   TouchReferencePtr& touch) {
    return FindTouchInside(rect, showFeedback, false, &touch);
}

bool InputManager::ContainsClick(const engine::Rect& rect, bool showFeedback) {
    if (!inputEnabled) return false;
    if (showFeedback) ShowMouseOver(rect);
    // removedTouches is emptied at the start of each pass, so a click is seen only until the next
    // one.
    for (const TouchReferencePtr& touch : removedTouches)
        if (!touch->ignoreInput && rect.Contains(touch->position) &&
            rect.Contains(touch->startPosition))
            return true;
    return false;
}

// ---- swipes ----

float InputManager::SwipeThreshold() {
    engine::Camera* camera = engine::Camera::main();
    // Written as a negated comparison so that a NaN size is refused as well as zero and negative
    // ones.
    if (!camera || !(camera->orthographicSize > 0)) {
        if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            engine::Log::Warning("InputManager on '" + gameObject()->path() +
                                 "': no main camera with a positive orthographic size, so "
                                 "swipe tests answer no");
        }
        return 0;
    }
    float screenHeight = static_cast<float>(camera->screenSize().height);
    // The orthographic size is half the view's height in world units. With 1080 pixels and size 5,
    // one unit is 108 pixels, and 1080 / 5 * 0.5 gives 108 pixels per second.
    return screenHeight / camera->orthographicSize * swipeThresholdNormalized;
}

bool InputManager::IsSwipe(const TouchReference& touch, engine::Vec3 swipeDir) {
    engine::Vec2 dir = swipeDir.xy();
    float length = dir.magnitude();
    engine::Vec2 d = length > kSwipeDirectionEpsilon ? dir / length : engine::Vec2{};
    engine::Vec2 speed = touch.overallSpeed();
    // The part of the speed that lies along the direction. A zero direction gives a zero vector,
    // which cannot exceed a positive threshold, so the answer is no.
    engine::Vec2 along = d.sqrMagnitude() < std::numeric_limits<float>::denorm_min()
                             ? engine::Vec2{}
                             : d * engine::Vec2::Dot(speed, d);
    float threshold = SwipeThreshold();
    if (threshold <= 0) return false;
    // The magnitude loses the sign, so the second test rejects movement the opposite way. For
    // direction (1, 0) and speed (-300, 40) the part along it is 300 long, above a threshold of
    // 108, but the overall movement points left and the swipe is refused.
    return along.magnitude() > threshold && engine::Vec2::Dot(touch.overallDeltaPosition, d) > 0;
}

bool InputManager::CheckSwipe(engine::Vec3 swipeDir, const engine::Rect& rect, SwipeMode mode) {
    if (!inputEnabled) return false;
    for (int id : fingerIds) {
        const TouchReference& touch = *touchRefs.at(id);
        if (touch.ignoreInput) continue;
        // The touch must have begun inside; one that started elsewhere can count only through the
        // crossing test of OutOrOver.
        bool out = rect.Contains(touch.startPosition) && !rect.Contains(touch.position);
        bool over = mode == SwipeMode::OutOrOver &&
                    GeometryUtils::LineCrossesRect(touch.startPosition, touch.position, rect);
        if ((out || over) && IsSwipe(touch, swipeDir)) return true;
    }
    return false;
}

bool InputManager::CheckSwipe(engine::Vec3 swipeDir) {
    engine::Camera* camera = engine::Camera::main();
    // Without a camera the rectangle is empty and contains no start position, so the answer is no.
    // Otherwise the touch must have left the screen's rectangle, whose right and top edges already
    // count as outside.
    engine::PixelSize screen = camera ? camera->screenSize() : engine::PixelSize{};
    engine::Rect whole(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
    return CheckSwipe(swipeDir, whole, SwipeMode::Out);
}

}  // namespace game
