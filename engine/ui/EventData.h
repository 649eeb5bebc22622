// What the event system tells widgets about a pointer (the mouse, or one finger): where it
// is, what it pressed, what it is over, and the ray cast hit under it.
#pragma once
#include <vector>
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// One widget under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the root canvas
    Ref<Camera> camera;  // null for overlays
    Vec2 screenPosition;
    Vec3 worldPosition;
    int depth = 0;  // drawing order in its canvas
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
    // The mouse is -1; fingers have their own ids (0, 1, …).
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    int button = 0;  // 0: the left button or a finger
    // Stays true from the press until the release unless something takes the click away.
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;             // real time of the last press
    Ref<GameObject> pointerEnter;     // the object the pointer is over (topmost hit)
    Ref<GameObject> pointerPress;     // what received the press, while it is held
    Ref<GameObject> lastPress;        // what received the previous press
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerClick;     // what takes the click if released over it
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer and its parents that heard "enter".
    std::vector<Ref<GameObject>> hovered;

    // A handler that consumed the event says so; callers may look.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine::ui
