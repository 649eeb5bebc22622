/*
 * Ties one pooled sound to the active time of its object: enabling starts a play and keeps both
 * the instance and its play id, and disabling uses them to stop that play alone.
 */
#include "game/audio/SoundSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(SoundSource)

void SoundSource::Reflect(engine::Reflector<SoundSource>& r) {
    r.Field("soundDefinition", &SoundSource::soundDefinition)
        .Field("startVolume", &SoundSource::startVolume)
        .Field("startPitch", &SoundSource::startPitch);
}

void SoundSource::OnEnable() {
    SoundDefinition* def = soundDefinition.get();
    if (!def) {
        engine::Log::Error("SoundSource on '" + gameObject()->path() +
                           "': no soundDefinition set; nothing plays");
        return;
    }
    SoundInstance* i = def->PlayFollowing(gameObject(), startVolume, startPitch);
    instance = i;
    playId_ = i ? i->playId() : 0;
}

void SoundSource::OnDisable() {
    SoundInstance* i = instance.get();
    // The pooled instance may be playing something else by now, so the id has to match as well;
    // after a refused play the reference is null.
    if (i && i->IsPlay(playId_)) i->StopAndDestroy(-1);
    instance = nullptr;
}

}  // namespace game
