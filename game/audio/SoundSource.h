// A sound that plays while its object is active: the definition starts following the
// object on activation and stops (with its fade-out) on deactivation. Usually a loop.
#pragma once
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstance.h"

namespace game {

class SoundSource : public engine::Component {
    ENGINE_CLASS(SoundSource, engine::Component)
public:
    engine::AssetRef<SoundDefinition> soundDefinition;
    float startVolume = 1;
    float startPitch = 1;
    // The playing instance; null when the play was refused.
    engine::Ref<SoundInstance> instance;

    static void Reflect(engine::Reflector<SoundSource>& r);
    void OnEnable() override;
    void OnDisable() override;

private:
    // The use of the pooled instance that this component started: an instance that ended
    // on its own may already play another sound, which must not be stopped from here.
    uint32_t playId_ = 0;
};

}  // namespace game
