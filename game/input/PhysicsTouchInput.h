// Grabbing bodies with touches: every touch that is not ignored gets a touch body that
// follows the finger in world space and grabs the frontmost grabbable body it comes over.
// One component in the scene listens to the input manager's touches and drives the grabs;
// its statics answer what scene scripts and the pointer state ask about grabbing.
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Physics2D.h"
#include "game/input/TouchReference.h"

namespace engine {
class Camera;
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class InputManager;
class PhysicsGrabObject;

class PhysicsTouchInput : public engine::Component {
    ENGINE_CLASS(PhysicsTouchInput, engine::Component)
public:
    // The farthest (world units) the touch body may sit from the grab point: caps the pull.
    static constexpr float maxForceDistance = 1;
    // Ring radii of the search beside a point: 0.02 + 0.08 × k ÷ 4 for k = 0 … 4.
    static constexpr int kSearchRings = 5;
    static constexpr float kFirstRingRadius = 0.02f;
    static constexpr float kRingRadiusRange = 0.08f;

    // The touch body of every live touch, in the order the touches started, so that grab
    // attempts run in the same order in every run (replays).
    using GrabEntry = std::pair<TouchReferencePtr, engine::Ref<PhysicsGrabObject>>;
    static inline std::vector<GrabEntry> grabObjectsDict;
    // Scratch buffer of every body search; the search allocates nothing.
    static inline std::array<engine::Collider2D*, engine::Physics2D::kQueryBufferSize> results{};

    // The component in the scene (the newest, should there be more), set on creation.
    static PhysicsTouchInput* instance() { return instance_.get(); }
    // The touch's grab, or null when it has none (ignored, ended, or its body is gone).
    static PhysicsGrabObject* GetGrabObject(const TouchReferencePtr& touch);
    // Some tracked touch holds a body.
    static bool IsGrabbing();
    // The mouse pointer is on the screen over a grabbable body.
    static bool IsMouseOverGrabbable();
    // A dynamic body without PhysicsGrabSettings, or whose settings do not ignore it.
    static bool CanBeGrabbed(const engine::Rigidbody2D* body);
    // The grabbable body at a world point: the nearest to the camera (smallest z) of those
    // containing it, else the first found within the search rings; null when none.
    static engine::Rigidbody2D* Overlap(engine::Vec2 worldPos);
    // The main camera, else the first camera; null (logged as an error) when there is none.
    static engine::Camera* cam();
    // The world point under a screen position; none without a camera.
    static std::optional<engine::Vec2> WorldPoint(engine::Vec2 screenPosition);

    static void Reflect(engine::Reflector<PhysicsTouchInput>& r);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnStartTouch(const TouchReferencePtr& touch);
    void OnUpdateTouch(const TouchReferencePtr& touch);
    void OnEndTouch(const TouchReferencePtr& touch);
    // Walks the colliders of one query, nearest to the camera first.
    static engine::Rigidbody2D* FirstGrabbable(int count);

    static inline engine::Ref<PhysicsTouchInput> instance_;
    static inline bool reportedNoCamera_ = false;
    engine::Ref<InputManager> input_;
    engine::EventId startId_ = 0, updateId_ = 0, endId_ = 0;
    std::vector<GrabEntry> lateScratch_;
};

}  // namespace game
