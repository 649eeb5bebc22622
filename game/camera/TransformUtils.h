// Conversions between the game's coordinate spaces: sprite-animation pixels, world units,
// the resolution-independent GUI space (y from +1 at the top to -1 at the bottom, x from
// -aspect to +aspect), viewport points with y = 0 at the top, and the 960 × 640 reference
// layout (origin top left, y down).
#pragma once
#include "engine/core/Vector.h"

namespace game::TransformUtils {

// Half the height of the GUI space.
inline constexpr float guiOrthographicSize = 1;
inline constexpr float layoutWidth = 960;
inline constexpr float layoutHeight = 640;
inline constexpr float layoutAspect = layoutWidth / layoutHeight;

// Pixel width ÷ height of the screen.
float screenAspect();
inline float guiHeightInWorldUnits() {
    return 2 * guiOrthographicSize;
}
float guiWidthInWorldUnits();

float AnimationPixelsToWorld(float pixels, float pixelsPerUnit);
// x and y divided, z = 0.
engine::Vec3 AnimationPixelsToWorld(engine::Vec2 pixels, float pixelsPerUnit);
// × 320: half the layout height per world unit.
float WorldToAnimationPixels(float worldUnits);
engine::Vec2 WorldToAnimationPixels(engine::Vec3 worldUnits);

// Through the main camera; throws engine::Error when there is none.
engine::Vec3 WorldPointToGUI(engine::Vec3 position);
engine::Vec3 ViewportPointToGUI(engine::Vec3 position);
engine::Vec3 GUIToViewportPoint(engine::Vec3 position);
engine::Vec3 ViewportVectorToGUI(engine::Vec3 vector);
engine::Vec3 GUIToViewportVector(engine::Vec3 vector);

engine::Vec3 PixelPointToGUI(engine::Vec3 position);
engine::Vec3 GUIToPixelPoint(engine::Vec3 position);
float PixelsToGUI(float pixels);
float GUIToPixels(float guiLength);
engine::Vec3 PixelVectorToGUI(engine::Vec3 vector);
engine::Vec3 GUIToPixelVector(engine::Vec3 vector);

}  // namespace game::TransformUtils
