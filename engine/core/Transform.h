// Position, rotation about the depth axis (degrees, counter-clockwise) and scale of a scene
// object relative to its parent, and the hierarchy itself. The world matrix is kept from one
// read to the next: a change of the local values, of the parent, or of anything above marks
// it (and everything below) stale, so world values are never stale and cost one multiply
// per level only after a change.
#pragma once
#include <string_view>
#include "engine/core/Component.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {

class Transform final : public Component {
    ENGINE_CLASS(Transform, Component)
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rotation: the sum of the rotations up the chain, in (-180, 180].
    float rotation() const;
    void SetRotation(float worldDegrees);
    // World scale, ignoring rotation (exact for the axis-aligned scales the game uses).
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 world, float worldDegrees);

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions are rotated only; vectors are rotated and scaled.
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;
    Vec3 right() const { return TransformDirection({1, 0, 0}); }
    Vec3 up() const { return TransformDirection({0, 1, 0}); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const;
    // Moves the object under a new parent (null: the root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;

    // Bumped on every change of this transform's local values: lets the physics world tell
    // moves made by code from its own write-backs.
    uint32_t changeCount() const { return changeCount_; }
    // Bumped whenever any object anywhere changes its parent: lets answers that depend on
    // what lies above an object (the body a collider belongs to) be kept until then.
    static uint64_t reparentCount() { return reparentCount_; }

private:
    friend class Lifecycle;
    // Marks the world matrix of this transform and of everything below it stale. A stale
    // transform's subtree is stale already, so the walk stops there.
    void MarkWorldStale();
    // The object's parent may have been set directly (objects built from data are attached
    // that way): if it differs from the one the cache knows, the cache goes.
    void NoteParent();
    void Changed() {
        ++changeCount_;
        MarkWorldStale();
    }

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint32_t changeCount_ = 0;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    const GameObject* knownParent_ = nullptr;
    mutable Matrix4 world_;
    mutable Matrix4 inverse_;
    static inline uint64_t reparentCount_ = 0;
};

}  // namespace engine
