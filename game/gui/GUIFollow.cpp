/*
 * Follow turns the target's world position into a fraction of the main camera's pixel rectangle
 * and writes it into the chosen anchors of this object's RectTransform. It runs on enabling as
 * well as in LateUpdate, so the first placement does not wait for the next frame's update.
 */
#include "game/gui/GUIFollow.h"

#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_REGISTER(GUIFollow)

void GUIFollow::Reflect(engine::Reflector<GUIFollow>& r) {
    r.Field("target", &GUIFollow::target)
        .Field("cam", &GUIFollow::cam)
        .Field("followTop", &GUIFollow::followTop)
        .Field("followBottom", &GUIFollow::followBottom)
        .Field("followLeft", &GUIFollow::followLeft)
        .Field("followRight", &GUIFollow::followRight);
}

void GUIFollow::Follow() {
    engine::Camera* main = engine::Camera::main();
    engine::Transform* t = target.get();
    if (!t || !main) return;
    engine::Camera* through = cam ? cam.get() : main;
    engine::Rect r = main->pixelRect();
    engine::Vec3 p = through->WorldToScreenPoint(t->position());
    // With r.x 100 and r.width 800, p.x 500 gives 0.5, and p.x 1000 gives 1.125, clamped to 1. An
    // empty rectangle gives 0 instead of a division by zero.
    float x = r.width > 0 ? engine::Mathf::Clamp01((p.x - r.x) / r.width) : 0.0f;
    float y = r.height > 0 ? engine::Mathf::Clamp01((p.y - r.y) / r.height) : 0.0f;
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    if (followRight) rect->anchorMax.x = x;
    if (followTop) rect->anchorMax.y = y;
    if (followLeft) rect->anchorMin.x = x;
    if (followBottom) rect->anchorMin.y = y;
}

}  // namespace game
