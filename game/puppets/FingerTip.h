// The fingertip of a giant finger: when it touches the other fingertip (two circle colliders)
// it plays its sound and flash and makes both fingers and their controller collide. Touches of
// anything else, touches while its finger withdraws, and touches after the first do nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class Finger;
class FingerController;

class FingerTip : public engine::Component {
    ENGINE_CLASS(FingerTip, engine::Component)
public:
    // Designer-set.
    bool ignoreCollision = false;
    engine::AssetRef<SoundDefinition> collisionSound;
    // Found among the ancestors before the first frame.
    engine::Ref<Finger> finger;
    engine::Ref<FingerController> controller;

    static void Reflect(engine::Reflector<FingerTip>& r);
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
