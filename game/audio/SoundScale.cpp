/*
 * Looks pitches up by walking the list in order, so the earlier of two tones with equal pitch
 * wins.
 */
#include "game/audio/SoundScale.h"

namespace game {

ENGINE_REGISTER(SoundScale)

void SoundScale::Reflect(engine::Reflector<SoundScale>& r) {
    r.Field("tones", &SoundScale::tones);
}

const Tone* SoundScale::GetTone(TonePitch pitch) const {
    for (const Tone& t : tones)
        if (t.tonePitch == pitch) return &t;
    return nullptr;
}

}  // namespace game
