// An orthographic camera looking along +z at the world: how much it shows (orthographic
// size, aspect), where on the screen (a normalised viewport rectangle), what (layers by
// culling mask, depths between its clip planes), whether it clears first, and the point
// conversions between world, viewport (0..1 in its rectangle) and screen pixels (from the
// bottom-left corner). In every conversion z is the distance in front of the camera.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/DrawList.h"
#include "engine/core/Ray.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera final : public Component {
    ENGINE_CLASS(Camera, Component)
public:
    // Half the visible height, in world units.
    float orthographicSize = 5;
    // Normalised viewport: (0, 0, 1, 1) is the whole screen.
    Rect rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::Black();
    // Cameras draw in increasing depth: a higher one draws over a lower one.
    float depth = 0;
    // Bit n set: objects on layer n are drawn.
    int cullingMask = -1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // The camera Camera::main() answers (the first enabled one so marked).
    bool isMain = false;
    // Draws inverted colours while the global "_Invert" is 1; off for cameras that must
    // look the same either way.
    bool honoursInvert = true;
    // A camera the engine makes for itself (the UI's overlay camera): it draws like any
    // other but is left out of allCameras(), so game code only ever sees its own cameras.
    // Not designer-set.
    bool isEngineCamera = false;

    static void Reflect(Reflector<Camera>& r);
    ~Camera() override;

    // The first enabled camera marked isMain, or null.
    static Camera* main();
    // Every enabled camera, by depth (then by creation).
    static std::vector<Camera*> allCameras();

    // Width over height of the viewport in pixels, unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // The viewport in screen pixels, and the screen (render target) it lies on.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    PixelSize screenSize() const;

    // World to the camera's own space (x right, y up, z forward = distance), and the
    // orthographic projection of that space to clip space.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    // The world rectangle this camera shows (axis-aligned around a turned camera).
    Rect visibleWorldRect() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // From the screen point on the near plane, straight ahead.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // Does this camera draw objects on that layer?
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Matrix4 cameraToWorld() const;
    float halfWidth() const { return orthographicSize * aspect(); }

    bool aspectSet_ = false;
    float aspect_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, {engine::CameraClearFlags::SolidColor, "SolidColor"},
                  {engine::CameraClearFlags::Nothing, "Nothing"})
