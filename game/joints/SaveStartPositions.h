// Remembers where a group of objects stood before its first frame — its own object and its
// active children — and puts them back on demand (bound to designer events, so a sub-scene
// the player comes back to starts tidy). Velocities are left as they are.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class SaveStartPositions : public engine::Component {
    ENGINE_CLASS(SaveStartPositions, engine::Component)
public:
    // Its object and its active descendants, and each one's world pose at the recording,
    // by the same index.
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::vector<engine::Vec3> startPositions;
    std::vector<float> startRotations;

    // Puts every recorded transform that still exists back where it was recorded.
    void ResetStartPosRot();

    static void Reflect(engine::Reflector<SaveStartPositions>& r);
    void Start() override;
};

}  // namespace game
