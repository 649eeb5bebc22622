/*
 * Converts points, vectors and lengths between the spaces by plain arithmetic and keeps no state.
 * Conversions that touch the viewport read the screen's ratio on each call, so they follow a
 * resize, while the pixel-layout ones use only the fixed 960 × 640 constants. World points go
 * through a camera to the viewport and from there to GUI space.
 */
#include "game/camera/TransformUtils.h"

#include "engine/core/Error.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/camera/ScreenManager.h"

namespace game::TransformUtils {
namespace {
constexpr float g = guiOrthographicSize;
constexpr float L = layoutHeight;
constexpr float A = layoutAspect;
// Animation pixels per world unit for the way back: half the 640-pixel layout height.
constexpr float kWorldToAnimationPixels = 640 * 0.5f;
}  // namespace

float screenAspect() {
    return ScreenManager::screenRatio();
}

float guiWidthInWorldUnits() {
    return 2 * screenAspect() * g;
}

float AnimationPixelsToWorld(float pixels, float pixelsPerUnit) {
    return pixels / pixelsPerUnit;
}

engine::Vec3 AnimationPixelsToWorld(engine::Vec2 pixels, float pixelsPerUnit) {
    return {pixels.x / pixelsPerUnit, pixels.y / pixelsPerUnit, 0};
}

// Undoes AnimationPixelsToWorld only where that was given 320 pixels per unit: 160 pixels become
// 0.5 units and then 160 again.
float WorldToAnimationPixels(float worldUnits) {
    return worldUnits * kWorldToAnimationPixels;
}

engine::Vec2 WorldToAnimationPixels(engine::Vec3 worldUnits) {
    return {worldUnits.x * kWorldToAnimationPixels, worldUnits.y * kWorldToAnimationPixels};
}

engine::Vec3 WorldPointToGUI(engine::Vec3 position) {
    engine::Camera* cam = nullptr;
    if (MainCamera* main = MainCamera::instance()) cam = main->cam.get();
    if (!cam) cam = engine::Camera::main();
    if (!cam) throw engine::Error("TransformUtils.WorldPointToGUI: there is no main camera");
    // Only x and y come from the camera; the result keeps the world z, not the viewport's depth.
    engine::Vec3 v = cam->WorldToViewportPoint(position);
    // The camera's viewport has y = 0 at the bottom, these viewport points at the top.
    return ViewportPointToGUI({v.x, 1 - v.y, position.z});
}

// At a ratio of 1.5 the point (1, 0.25) becomes (1.5, 0.5).
engine::Vec3 ViewportPointToGUI(engine::Vec3 p) {
    float a = screenAspect();
    return {(2 * p.x - 1) * a * g, (1 - 2 * p.y) * g, p.z};
}

engine::Vec3 GUIToViewportPoint(engine::Vec3 p) {
    float a = screenAspect();
    return {(p.x + a) / a * 0.5f / g, (1 - p.y) * 0.5f / g, p.z};
}

engine::Vec3 ViewportVectorToGUI(engine::Vec3 v) {
    float a = screenAspect();
    return {2 * v.x * a * g, 2 * v.y * g, v.z};
}

engine::Vec3 GUIToViewportVector(engine::Vec3 v) {
    float a = screenAspect();
    return {v.x * 0.5f / a / g, v.y * 0.5f / g, v.z};
}

// Both axes are divided by the layout height, so 320 pixels make one unit either way: (960, 0)
// becomes (1.5, 1).
engine::Vec3 PixelPointToGUI(engine::Vec3 p) {
    return {p.x / L * 2 - A, 1 - p.y / L * 2, p.z};
}

engine::Vec3 GUIToPixelPoint(engine::Vec3 p) {
    return {(p.x + A) * L * 0.5f, (1 - p.y) * L * 0.5f, p.z};
}

float PixelsToGUI(float pixels) {
    return pixels / L * 2;
}

float GUIToPixels(float guiLength) {
    return L * guiLength * 0.5f;
}

// A vector has no origin to shift, only a scale and the turned y axis: (0, 320) becomes (0, -1).
engine::Vec3 PixelVectorToGUI(engine::Vec3 v) {
    return {v.x / L * 2, -v.y / L * 2, v.z};
}

engine::Vec3 GUIToPixelVector(engine::Vec3 v) {
    return {v.x * L * 0.5f, -v.y * L * 0.5f, v.z};
}

}  // namespace game::TransformUtils
