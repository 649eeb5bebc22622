// What a designer says about grabbing one body: whether it can be grabbed at all, the pull
// at which the grab lets go, whether only vertical pulls count, and the sound of a grab.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class PhysicsGrabSettings : public engine::Component {
    ENGINE_CLASS(PhysicsGrabSettings, engine::Component)
public:
    // A newly added settings component keeps the body out of reach: designers add it to
    // exclude a body and clear `ignore` to tune one that can be grabbed.
    bool ignore = true;
    // Above 0: the grab breaks in the first frame whose pull exceeds it.
    float breakForce = -1;
    // The drag pulls only vertically.
    bool noHorizontalForce = false;
    // Played at the touch when a grab of the body begins.
    engine::AssetRef<SoundDefinition> grabSound;

    static void Reflect(engine::Reflector<PhysicsGrabSettings>& r);
};

}  // namespace game
