/*
 * Keeps one PointerEventData per mouse or finger and drives each through the same steps: Update
 * moves it and casts it, HandleEnterExit sends hover changes, and Press and Release send down, up
 * and click. Touches take the whole frame when there are any; otherwise ProcessMouse runs. Press
 * stores what it hit in the record and Release reads it back, often frames later, so the record
 * must survive in between. Finger records are erased at release, while the mouse's stays.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Raycast.h"

namespace engine::ui {

namespace detail {
void ReportHandlerError(Component* handler, const std::exception& e) {
    Log::Error(handler->DebugName() + ": a pointer event handler failed: " + e.what());
}
}  // namespace detail

namespace {
// Two presses closer than this count as a double click.
constexpr double kMultiClickSeconds = 0.3;

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(),
                       [o](const Ref<GameObject>& r) { return r.get() == o; });
}

// An object counts as its own ancestor here, so a parent and its child yield the parent; a null
// argument or separate trees yield null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = pointer(pointerId);
    return p && p->pointerEnter.get() != nullptr;
}

void EventSystem::Update(PointerEventData& p, Vec2 position) {
    // Must come before the new position overwrites the old one.
    p.delta = position - p.position;
    p.position = position;
    RaycastAll(p, hits_);
    // The first hit is taken as the topmost, so RaycastAll has to deliver hits in that order.
    p.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::Process() {
    if (!enabled) return;
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) {
        ProcessMouse();
        return;
    }
    // Fingers: the mouse the platform makes of the first finger is the same press.
    for (const Touch& t : touches) {
        auto [it, fresh] = pointers_.try_emplace(t.fingerId);
        PointerEventData& p = it->second;
        // Starting at the touch's own position makes the first delta zero instead of a jump from
        // the origin.
        if (fresh) {
            p.pointerId = t.fingerId;
            p.position = t.position;
        }
        Update(p, t.position);
        GameObject* current = p.pointerCurrentRaycast.gameObject.get();
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began) {
            HandleEnterExit(p, current);
            Press(p, current);
        }
        if (ended) {
            // A canceled touch still sends up but no click; the exits must go out before the
            // record is erased.
            Release(p, current, t.phase == TouchPhase::Ended);
            HandleEnterExit(p, nullptr);
            pointers_.erase(it);
        } else {
            HandleEnterExit(p, current);
        }
    }
}

void EventSystem::ProcessMouse() {
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    auto [it, fresh] = pointers_.try_emplace(PointerEventData::kMousePointerId);
    PointerEventData& p = it->second;
    if (!Input::mousePresent() && !down && !up && !Input::GetMouseButton(0)) {
        HandleEnterExit(p, nullptr);  // no mouse: nothing hovers
        return;
    }
    if (fresh) p.position = Input::mousePosition();
    Update(p, Input::mousePosition());
    GameObject* current = p.pointerCurrentRaycast.gameObject.get();
    HandleEnterExit(p, current);
    if (down) Press(p, current);
    if (up) {
        Release(p, current, true);
        HandleEnterExit(p, current);
    }
}

void EventSystem::Press(PointerEventData& p, GameObject* current) {
    p.eligibleForClick = true;
    p.delta = {};
    p.used = false;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(current, p, &IPointerDownHandler::OnPointerDown);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    // With no down handler the click handler counts as pressed, which also makes it the receiver
    // of up.
    if (!pressed) pressed = clickHandler;
    double now = Time::realtimeSinceStartup();
    // Compared before clickTime is overwritten: presses on one object at 10.0 and 10.2 seconds
    // count 1 then 2, and one at 10.6 starts again at 1.
    if (pressed && pressed == p.lastPress.get() && now - p.clickTime < kMultiClickSeconds)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.lastPress = pressed;
    p.rawPointerPress = current;
    p.pointerClick = clickHandler;
}

void EventSystem::Release(PointerEventData& p, GameObject* current, bool mayClick) {
    // Up goes out before the click test, so its handler can still clear eligibleForClick.
    Execute<IPointerUpHandler>(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    GameObject* target = p.pointerClick.get();
    // Comparing handlers, not hit objects, keeps the click when the pointer slides between two
    // children of one button.
    if (mayClick && p.eligibleForClick && target && target == clickHandler)
        Execute<IPointerClickHandler>(target, p, &IPointerClickHandler::OnPointerClick);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerClick = nullptr;
}

// Only the part of the two parent chains that differs hears events: going from a label in one
// button to a second button on the same panel exits the label and its button, enters the second
// button, and leaves the panel alone.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* newEnter) {
    GameObject* old = p.pointerEnter.get();
    std::erase_if(p.hovered, [](const Ref<GameObject>& r) { return !r; });
    if (!newEnter || !old) {
        // Leaving everything (or the old object is gone): exit all that heard enter.
        auto hovered = p.hovered;
        for (auto& h : hovered)
            if (GameObject* o = h.get())
                Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
        p.hovered.clear();
        p.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    if (p.pointerEnter.get() == newEnter) return;
    // With no old object the root is null, so the new object and all its parents hear enter.
    GameObject* root = CommonRoot(p.pointerEnter.get(), newEnter);
    for (GameObject* o = p.pointerEnter.get(); o && o != root; o = o->parent()) {
        Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
        std::erase_if(p.hovered, [o](const Ref<GameObject>& r) { return r.get() == o; });
    }
    p.pointerEnter = newEnter;
    for (GameObject* o = newEnter; o && o != root; o = o->parent()) {
        if (!Contains(p.hovered, o)) p.hovered.emplace_back(o);
        Execute<IPointerEnterHandler>(o, p, &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace engine::ui
