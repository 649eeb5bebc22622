/*
 * Converts sprite pixels into world units and screen pixels, keeping no state of its own. A
 * renderer's screen rectangle starts as two trimmed corners in sprite space, which pass through
 * the object's transform and then the camera; the list form merges such rectangles with
 * ExtendRect. GetRect cuts a band out of the screen relative to a rectangle like these, and
 * GetAddedWorldOffsets sums frame offsets.
 */
#include "game/animation/SpriteUtils.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimation.h"
#include "game/camera/ScreenManager.h"

namespace game::SpriteUtils {

engine::Vec3 GetAddedWorldOffsets(const SpriteAnimation& anim, int startFrame) {
    const int count = anim.frameCount();
    // Without this exit an animation with no frames would fail the range check below, since 0 is
    // greater than count - 1 = -1.
    if (startFrame == 0 && count == 0) return {0, 0, 0};
    if (startFrame < 0 || startFrame > count - 1) throw engine::Error("start frame not in range");
    engine::Vec2 sum;
    // Offsets are in pixels, so each is divided by the pixels per unit of its own frame's drawing:
    // 50 and 25 at 100 pixels per unit add up to 0.75. A frame without a drawing adds nothing,
    // whatever its offset, because it has no scale to convert with.
    for (int i = startFrame; i < count; ++i)
        if (const engine::Sprite* s = anim.frames[i].drawing())
            sum += anim.frames[i].offset / s->pixelsPerUnit();
    return {sum.x, sum.y, 0};
}

bool IsPixelRectVisible(const engine::Rect& rect, float screenWidth, float screenHeight) {
    // The comparisons are strict: a rectangle at x = -10 with width 10 ends exactly at 0 and still
    // passes.
    if (rect.x + rect.width < 0 || rect.y + rect.height < 0) return false;
    if (rect.y > screenHeight || rect.x > screenWidth) return false;
    return true;
}

engine::Rect GetScreenRectFromWorldMinMax(engine::Vec3 min, engine::Vec3 max,
                                          const engine::Camera& camera) {
    engine::Vec3 a = camera.WorldToScreenPoint(min);
    engine::Vec3 b = camera.WorldToScreenPoint(max);
    // A mirrored drawing swaps the corners: the size is the distance between them.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

engine::Rect GetScreenRect(const engine::SpriteRenderer& spriteRenderer,
                           const engine::Camera& camera) {
    const engine::Transform* t = spriteRenderer.gameObject()->transform();
    const engine::Sprite* sprite = spriteRenderer.sprite.get();
    if (!sprite) {
        engine::Vec3 p = camera.WorldToScreenPoint(t->position());
        return {p.x, p.y, 0, 0};
    }
    const engine::SpriteBorder& trim = sprite->trim();
    const engine::Rect r = sprite->rect();
    const engine::Vec2 pivot = sprite->pivot();
    const float p = sprite->pixelsPerUnit();
    // Corners are measured from the pivot and divided into world units, with the trim taken off
    // both sides. For rect x 0, width 100, trim 10 left and right, pivot x 50 and 100 pixels per
    // unit, they lie at x = -0.4 and 0.4.
    engine::Vec3 lowerLeft{(trim.left + r.x - pivot.x) / p, (trim.bottom + r.y - pivot.y) / p, 0};
    engine::Vec3 upperRight = lowerLeft + engine::Vec3{(r.width - trim.left - trim.right) / p,
                                                       (r.height - trim.bottom - trim.top) / p, 0};
    // The transform applies the object's scale as well, so a negative x scale puts the lower-left
    // corner on the right; the called function puts the corners back in order.
    return GetScreenRectFromWorldMinMax(t->TransformPoint(lowerLeft), t->TransformPoint(upperRight),
                                        camera);
}

engine::Rect GetScreenRect(const std::vector<const engine::SpriteRenderer*>& renderers,
                           const engine::Camera& camera) {
    if (renderers.empty()) throw engine::Error("GetScreenRect: no renderers to measure");
    // Starting from the first rectangle rather than from zeros keeps the screen's origin out of
    // the union. A renderer without a sprite still counts, as a point at its position.
    engine::Rect r = GetScreenRect(*renderers[0], camera);
    for (size_t i = 1; i < renderers.size(); ++i)
        r = ExtendRect(r, GetScreenRect(*renderers[i], camera));
    return r;
}

// The result also covers any gap between the two: x ranges 0 to 10 and 20 to 30 give 0 to 30.
engine::Rect ExtendRect(const engine::Rect& rect, const engine::Rect& rect2) {
    return engine::Rect::MinMax(
        std::min(rect.xMin(), rect2.xMin()), std::min(rect.yMin(), rect2.yMin()),
        std::max(rect.xMax(), rect2.xMax()), std::max(rect.yMax(), rect2.yMax()));
}

engine::Rect GetRect(RectExtensionType type, const engine::Rect& screenCoordRect) {
    return GetRect(type, screenCoordRect, ScreenManager::screenSize());
}

// y grows upwards, so the bands above start at yt. Above, Below, RightOf and LeftOf span the whole
// screen across, while the Direct kinds keep the rectangle's own width or height. On an 800 by 600
// screen, the rectangle {100, 200, 50, 80} gives {0, 280, 800, 320} for Above and {100, 280, 50,
// 320} for AboveDirect.
engine::Rect GetRect(RectExtensionType type, const engine::Rect& rc, engine::PixelSize screen) {
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    const float x = rc.x, y = rc.y, w = rc.width, h = rc.height;
    const float xr = x + w, yt = y + h;
    using T = RectExtensionType;
    switch (type) {
        case T::Above:
            return {0, yt, W, H - yt};
        case T::InsideHeight:
            return {0, y, W, h};
        case T::Below:
            return {0, 0, W, y};
        case T::RightOf:
        case T::RightAndOnScreen:
            return {xr, 0, W - xr, H};
        case T::LeftOf:
        case T::LeftAndOnScreen:
            return {0, 0, x, H};
        case T::AboveDirect:
            return {x, yt, w, H - yt};
        case T::BelowDirect:
            return {x, 0, w, y};
        case T::RightOfDirect:
            return {xr, y, W - xr, h};
        case T::LeftOfDirect:
            return {0, y, x, h};
        case T::AboveAndOnScreen:
            return {x, yt, W, H - yt};
        case T::BelowAndOnScreen:
            return {x, 0, W, y};
    }
    throw engine::Error("");
}

}  // namespace game::SpriteUtils
