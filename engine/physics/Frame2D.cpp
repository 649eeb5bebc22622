/*
 * Carries poses between the transform hierarchy and the physics plane. On the way in, local
 * matrices are multiplied up the parent chain and the angle is read from the resulting y axis. On
 * the way out, WriteFrame undoes the parent's matrix for the position and turns the local rotation
 * by the angle still missing.
 */
#include "engine/physics/Frame2D.h"

#include <cmath>
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

// The right operand acts first: (p * m).Apply(v) equals p.Apply(m.Apply(v)), so a parent belongs
// on the left.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float dt = det();
    if (std::fabs(dt) < 1e-12f) return {};
    float inv = 1.0f / dt;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // Undoes the translation after the linear part, so it has to go through the already inverted
    // columns.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

bool Affine2D::NearlyEquals(const Affine2D& o, float tol) const {
    return std::fabs(a - o.a) <= tol && std::fabs(b - o.b) <= tol && std::fabs(c - o.c) <= tol &&
           std::fabs(d - o.d) <= tol && std::fabs(tx - o.tx) <= tol && std::fabs(ty - o.ty) <= tol;
}

Affine2D Affine2D::TRS(Vec2 p, float degrees, Vec2 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

Affine2D Affine2D::Rigid(Vec2 p, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, p.x, p.y};
}

Affine2D LocalAffine(const Transform* t) {
    Vec3 p = t->localPosition();
    Vec3 s = t->localScale();
    return Affine2D::TRS({p.x, p.y}, t->localRotation(), {s.x, s.y});
}

Affine2D WorldAffine(const Transform* t) {
    Affine2D m = LocalAffine(t);
    for (const Transform* p = t->parent(); p; p = p->parent()) m = LocalAffine(p) * m;
    return m;
}

float FrameAngle(const Affine2D& m) {
    // Only the y axis counts, so a negative x scale leaves the angle alone while a negative y
    // scale turns it by half a turn.
    return std::atan2(-m.c, m.d);
}

uint64_t HierarchyStamp(const Transform* t, int* depth) {
    if (!t) {
        if (depth) *depth = -1;
        return kRootStamp;
    }
    int parentDepth = -1;
    uint64_t parent = HierarchyStamp(t->parent(), &parentDepth);
    if (depth) *depth = parentDepth + 1;
    return ChildStamp(parent, t, t->changeCount());
}

void WriteFrame(Transform* t, Vec2 position, float radians) {
    Transform* parent = t->parent();
    WriteFrame(t, parent ? WorldAffine(parent) : Affine2D{}, position, radians);
}

void WriteFrame(Transform* t, const Affine2D& p, Vec2 position, float radians) {
    Affine2D world = p * LocalAffine(t);
    // A mirrored parent turns its children the other way: the local rotation then moves
    // against the world angle.
    float sign = p.mirrored() ? -1.0f : 1.0f;
    // Example under a parent with x scale -1: local rotation 30 shows as world angle -30. Reaching
    // -40 needs a turn of -10, which the sign makes +10, so the local rotation becomes 40.
    float turn = Mathf::DeltaAngle(FrameAngle(world) * Mathf::Rad2Deg, radians * Mathf::Rad2Deg);
    Vec2 local = p.Inverse().Apply(position);
    Vec3 old = t->localPosition();
    if (local.x != old.x || local.y != old.y) t->SetLocalPosition({local.x, local.y, old.z});
    if (turn != 0) t->SetLocalRotation(t->localRotation() + sign * turn);
}

}  // namespace engine
