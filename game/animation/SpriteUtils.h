// Measuring animations and drawn sprites: how far an animation still moves its figure, the
// screen rectangles of sprite renderers, and screen bands beside a rectangle (for tap and
// swipe tests). Screen rectangles are pixels from the bottom-left corner.
#pragma once
#include <vector>
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/render/PixelSize.h"
#include "game/animation/RectExtensionType.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SpriteAnimation;

namespace SpriteUtils {

// The world distance the figure travels from frame `startFrame` (included) to the end of
// `anim`, unmirrored, z = 0. Throws engine::Error "start frame not in range" when
// `startFrame` lies past the last frame (0 of an animation without frames is fine).
engine::Vec3 GetAddedWorldOffsets(const SpriteAnimation& anim, int startFrame);

// False when the rectangle lies wholly off the screen; touching an edge counts as visible.
bool IsPixelRectVisible(const engine::Rect& rect, float screenWidth, float screenHeight);
// The screen rectangle of the visible (trimmed) pixels of the renderer's drawing; a zero
// rectangle at the renderer's screen point when it shows no sprite.
engine::Rect GetScreenRect(const engine::SpriteRenderer& spriteRenderer,
                           const engine::Camera& camera);
engine::Rect GetScreenRectFromWorldMinMax(engine::Vec3 min, engine::Vec3 max,
                                          const engine::Camera& camera);
// The union over the renderers; throws engine::Error when there are none.
engine::Rect GetScreenRect(const std::vector<const engine::SpriteRenderer*>& renderers,
                           const engine::Camera& camera);
engine::Rect ExtendRect(const engine::Rect& rect, const engine::Rect& rect2);
// A band of the screen beside `screenCoordRect`, on the screen the main camera draws into.
engine::Rect GetRect(RectExtensionType type, const engine::Rect& screenCoordRect);
// The same on a screen of the given size.
engine::Rect GetRect(RectExtensionType type, const engine::Rect& screenCoordRect,
                     engine::PixelSize screen);

}  // namespace SpriteUtils
}  // namespace game
