/*
 * Works out what an orthographic camera shows and converts points between world, viewport and
 * screen. The conversions are chained: screen to viewport uses the pixel rectangle, viewport to
 * world uses the half extents and the camera's pose, and the reverse runs the other way. Nothing
 * is cached, so each call follows the current transform, rectangle and target size. Enabling and
 * disabling add the camera to and remove it from the render system, whose list main() and
 * allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER(Camera)

void Camera::Reflect(Reflector<Camera>& r) {
    // The lower bound above zero matters because WorldToViewportPoint divides by the size.
    r.Field("orthographicSize", &Camera::orthographicSize,
            FieldRange::Between(0.001, kMaxCoordinate))
        .Field("rect", &Camera::rect, FieldRange::Between(0, 1))
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("nearClipPlane", &Camera::nearClipPlane, FieldRange::Within(kMaxCoordinate))
        .Field("farClipPlane", &Camera::farClipPlane, FieldRange::Within(kMaxCoordinate))
        .Field("isMain", &Camera::isMain)
        .Field("honoursInvert", &Camera::honoursInvert);
}

// Among several marked cameras the lowest instance id wins, whatever their depth or their order in
// the list.
Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::find();
    if (!rs) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : rs->cameras())
        if (c->isMain && (!best || c->instanceId() < best->instanceId())) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::find();
    if (!rs) return {};
    std::vector<Camera*> cameras = rs->SortedCameras();
    // Erases from a local vector; the render system's own list is untouched.
    std::erase_if(cameras, [](const Camera* c) { return c->isEngineCamera; });
    return cameras;
}

Camera::~Camera() {
    // Normally gone at OnDisable already; this covers a camera freed without one.
    if (RenderSystem* rs = RenderSystem::find()) rs->Remove(this);
}

void Camera::OnEnable() {
    RenderSystem::current().Add(this);
}

// Tolerates a render system that is already gone, whereas OnEnable needs one.
void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::find()) rs->Remove(this);
}

// Follows the viewport's shape: a full 1920x1080 screen gives about 1.78, its left half 960/1080 =
// 0.89. An empty viewport answers 1, which avoids a division by zero.
float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// The given value holds through changes of screen or viewport size until ResetAspect.
void Camera::SetAspect(float aspect) {
    aspect_ = aspect;
    aspectSet_ = true;
}

void Camera::ResetAspect() {
    aspectSet_ = false;
}

PixelSize Camera::screenSize() const {
    RenderSystem* rs = RenderSystem::find();
    return rs ? rs->targetSize() : PixelSize{};
}

// Clamps the edges, not the size, so a rectangle partly off screen is cut and not shifted: x =
// -0.25 with width 1 on an 800 pixel wide screen covers pixels 0 to 600.
Rect Camera::pixelRect() const {
    PixelSize screen = screenSize();
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4 Camera::cameraToWorld() const {
    // Scale is left out: a camera's view is set by its size, not by its object's scale.
    return Matrix4::TRS(transform()->position(), transform()->rotation(), {1, 1, 1});
}

Matrix4 Camera::worldToCameraMatrix() const {
    return cameraToWorld().Inverse();
}

Matrix4 Camera::projectionMatrix() const {
    float hw = halfWidth(), hh = orthographicSize;
    Matrix4 ortho = Matrix4::Ortho(-hw, hw, -hh, hh, nearClipPlane, farClipPlane);
    // GL looks down -z; this camera looks down +z.
    Matrix4 flip;
    // Standing on the right of the product, the flip acts first: a point 5 units ahead reaches the
    // GL-style projection with z = -5.
    flip(2, 2) = -1;
    return ortho * flip;
}

// Takes the box around the four corners at distance 0. With half extents of 5 and a 45 degree
// roll, the corners lie about 7.07 from the centre, so the box is about 14.14 wide.
Rect Camera::visibleWorldRect() const {
    Vec3 corners[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                       ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// With size 5 and aspect 2 the half width is 10, so a point 5 right of and 5 below the camera's
// axis gives (5 / 20 + 0.5, -5 / 10 + 0.5) = (0.75, 0). Points outside the view fall outside 0..1;
// nothing is clamped.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 p = worldToCameraMatrix().MultiplyPoint(world);
    float hw = halfWidth(), hh = orthographicSize;
    return {p.x / (2 * hw) + 0.5f, p.y / (2 * hh) + 0.5f, p.z};
}

// Exact reverse of WorldToViewportPoint: with the same half width of 10, x = 0.75 gives 0.25 * 2 *
// 10 = 5 to the right.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float hw = halfWidth(), hh = orthographicSize;
    return cameraToWorld().MultiplyPoint({(v.x - 0.5f) * 2 * hw, (v.y - 0.5f) * 2 * hh, v.z});
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = pixelRect();
    // An empty viewport answers 0 on that axis instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// z must hold the wanted distance: a screen point with z = 0 lands level with the camera itself,
// not on the objects ahead of it.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    // The caller's z is ignored and replaced by the near plane's distance. The direction does not
    // depend on the point, as all rays of an orthographic camera are parallel.
    Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return {origin, cameraToWorld().MultiplyVector({0, 0, 1}).normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
