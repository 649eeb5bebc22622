// The plane part of transforms as the physics world sees them (internal): a transform's
// world matrix in x and y, the rigid frame (position and angle) a body takes from it, and
// the way back from a body's pose to the transform's local values.
//
// A matrix whose determinant is negative is a mirror image; its rigid frame is chosen so
// that the mirror falls on the local x axis (the y axis keeps its direction), and the
// mirror stays in the geometry that shapes and anchors are built from.
#pragma once
#include <cstdint>
#include "engine/core/Vector.h"

namespace engine {

class Transform;

struct Affine2D {
    // Columns: the image of the x axis (a, b), of the y axis (c, d), and the translation.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float det() const { return a * d - b * c; }
    bool mirrored() const { return det() < 0; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;  // the identity for a singular matrix
    bool NearlyEquals(const Affine2D& o, float tolerance) const;

    // Translation, rotation (degrees), scale: a transform's local matrix.
    static Affine2D TRS(Vec2 position, float degrees, Vec2 scale);
    // A rigid frame: rotation by `radians`, then translation.
    static Affine2D Rigid(Vec2 position, float radians);
};

// The transform's world matrix in the plane.
Affine2D WorldAffine(const Transform* t);

// The rigid frame inside a world matrix: the angle turns the local y axis onto the
// matrix's y axis (radians, counter-clockwise).
float FrameAngle(const Affine2D& m);

// Changes with every local change of the transform or of one of its parents, and with
// reparenting; `depth` receives the number of parents. It is built from the root down, each
// level mixing its own identity and change count into its parent's stamp, so a child's stamp
// follows from its parent's in one step (ChildStamp) where the parent's is already known.
uint64_t HierarchyStamp(const Transform* t, int* depth = nullptr);
// The stamp of a transform without parents' part: what HierarchyStamp starts from.
inline constexpr uint64_t kRootStamp = 1469598103934665603ull;
// The stamp of `t` given the stamp of its parent (kRootStamp for a root).
inline uint64_t ChildStamp(uint64_t parentStamp, const Transform* t, uint32_t changeCount) {
    uint64_t h = parentStamp ^ reinterpret_cast<uintptr_t>(t);
    h *= 1099511628211ull;
    h ^= changeCount;
    return h * 1099511628211ull;
}

// Moves and turns the transform (through its local values) so that its world matrix has the
// rigid frame (position, angle in radians); its world z, scale and mirror stay.
void WriteFrame(Transform* t, Vec2 position, float radians);
// The same with the parent's world matrix given (the identity for a root).
void WriteFrame(Transform* t, const Affine2D& parentWorld, Vec2 position, float radians);
// The transform's local matrix in the plane.
Affine2D LocalAffine(const Transform* t);

}  // namespace engine
