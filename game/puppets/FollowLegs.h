// Keeps a body part of a puppet (its chest) on legs whose drawing travels by frame offsets:
// every frame the legs' playhead leaves moves this object on by that frame's offset.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class SpriteAnimationRenderer;
struct SpriteAnimationFrame;

class FollowLegs : public engine::Component {
    ENGINE_CLASS(FollowLegs, engine::Component)
public:
    // Designer-set.
    engine::Ref<SpriteAnimationRenderer> animationRenderer;
    engine::Ref<engine::Rigidbody2D> chest;
    // Where the legs' drawing stands now.
    engine::Vec3 targetPos;

    static void Reflect(engine::Reflector<FollowLegs>& r);

    // The frame the legs' playhead leaves.
    void OnMove(const SpriteAnimationFrame& frame);

    void Start() override;
    void OnDestroy() override;

private:
    engine::EventId moveId_ = 0;
};

}  // namespace game
