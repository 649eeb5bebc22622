// A recorded posture of a hierarchy of transforms: for each transform its local position and
// local rotation when it was saved. The pose refers to the live transforms, so applying or
// blending it moves the puppet itself. Several poses may sit on one scene object.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace game {

class PhysicalPuppet;

class PuppetPose : public engine::Component {
    ENGINE_CLASS(PuppetPose, engine::Component)
public:
    // Three parallel lists; index i describes one transform, in the order they were saved.
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::vector<engine::Vec3> localPositions;
    // Degrees about the depth axis: the engine's transforms turn about that axis only.
    std::vector<float> localRotations;

    static void Reflect(engine::Reflector<PuppetPose>& r);

    void Clear();
    // Appends the transform with its current local position and rotation.
    void Save(engine::Transform* transform);
    // Clears, then saves every transform under `mainTransform` (inactive ones included),
    // depth first, each parent before its children, starting with `mainTransform` itself
    // unless `onlyChildren`.
    void SavePuppetPose(engine::Transform* mainTransform, bool onlyChildren);
    // The puppet's mainObject; its root is left out when the puppet component sits on it,
    // so the object that carries the puppet never moves with its pose.
    void SavePuppetPose(const PhysicalPuppet& puppet);
    // Puts every saved transform that still exists back to its saved place and rotation.
    void ApplySavedPose() const;

    int count() const { return static_cast<int>(transforms.size()); }
    // The index of `transform` in this pose, or -1.
    int IndexOf(const engine::Transform* transform) const;
};

}  // namespace game
