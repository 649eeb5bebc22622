// One step of a sound scale: a pitch and the definition that sounds it.
#pragma once
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/TonePitch.h"

namespace game {

struct Tone {
    ENGINE_STRUCT(Tone)
    TonePitch tonePitch = TonePitch::A1;
    engine::AssetRef<SoundDefinition> sound;

    static void Reflect(engine::Reflector<Tone>& r) {
        r.Field("tonePitch", &Tone::tonePitch).Field("sound", &Tone::sound);
    }
};

}  // namespace game
