/*
 * Adds the listener to the audio system while enabled; on disabling, the system may be gone.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_REGISTER(AudioListener)

void AudioListener::OnEnable() {
    AudioSystem::current().Add(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = AudioSystem::find()) audio->Remove(this);
}

}  // namespace engine
