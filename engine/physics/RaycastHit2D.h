// The answer of a ray query: the first collider hit, where, and how far along the ray.
#pragma once
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null: nothing was hit
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;          // world position of the hit
    Vec2 normal;         // surface normal at the hit (zero for hits of a 3D ray through a plane)
    float distance = 0;  // along the ray, in world units
    float fraction = 0;  // distance ÷ the query's length (0 for an unbounded query)

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
