// A musical scale as data: which definition sounds each pitch. A data asset.
#pragma once
#include <vector>
#include "engine/data/Asset.h"
#include "game/audio/Tone.h"

namespace game {

class SoundScale : public engine::Asset {
    ENGINE_CLASS(SoundScale, engine::Asset)
public:
    std::vector<Tone> tones;

    static void Reflect(engine::Reflector<SoundScale>& r);

    // The first tone of that pitch, or null.
    const Tone* GetTone(TonePitch pitch) const;
};

}  // namespace game
