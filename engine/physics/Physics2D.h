// Queries of the 2D physics world, its global settings, and the relay of contact calls to
// other objects. Queries see the world as of the last physics step (or SyncTransforms),
// report trigger colliders too, and allocate nothing: results go into the caller's buffer.
//
//   static std::array<Collider2D*, Physics2D::kQueryBufferSize> results;
//   int n = Physics2D::OverlapPointNonAlloc(point, results);
#pragma once
#include <span>
#include <string_view>
#include "engine/core/Vector.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/core/Ray.h"

namespace engine {

class Collider2D;
class GameObject;

namespace Physics2D {

inline constexpr int kAllLayers = -1;
// The fixed size of the scratch buffers that grab and contact code keep.
inline constexpr int kQueryBufferSize = 32;

// Colliders containing the point, at most results.size(); returns how many were written.
int OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results, int layerMask = kAllLayers);
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
// Colliders overlapping the circle.
int OverlapCircleNonAlloc(Vec2 center, float radius, std::span<Collider2D*> results,
                          int layerMask = kAllLayers);
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
// The first collider along the ray from `origin` (a collider containing the origin is hit
// at distance 0). Throws engine::Error for a zero direction.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e30f,
                     int layerMask = kAllLayers);
// A 3D ray (for example a camera's ray through a screen point) against the colliders, each
// lying in the plane z = its transform's world z: the hit nearest along the ray whose
// point lies inside a collider. The hit point is where the ray crosses that plane.
RaycastHit2D GetRayIntersection(const Ray& ray, float distance = 1e30f, int layerMask = kAllLayers);

// World gravity (world units per second squared); (0, -9.81) unless data sets it.
Vec2 gravity();
void SetGravity(Vec2 gravity);
// Layers whose colliders pass through each other. Data sets them in project.json:
//   "physics": {"gravity": [0, -9.81], "ignoreLayerCollisions": [["Touch", "Default"]]}
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Brings the world up to date with transforms moved by code.
void SyncTransforms();

// Relays a contact call to another object as if its own collider had made the contact:
// every active, enabled component of `target` gets it. `message` is one of the contact
// calls ("OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D" and the three
// "OnTrigger…2D"), or the name of a data-callable method, which is then called on each
// component that has it, with the touched collider as its argument when it takes an
// object. A target without a receiver is no error. Returns how many components were called
// (for the contact calls: every active, enabled component but the Transform).
int SendCollisionMessage(GameObject* target, std::string_view message,
                         const Collision2D& collision);
int SendTriggerMessage(GameObject* target, std::string_view message, Collider2D* other);

}  // namespace Physics2D
}  // namespace engine
