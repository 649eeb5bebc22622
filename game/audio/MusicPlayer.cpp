/*
 * Drives one audio source as the music track. Play, PlayFromStart, Pause and isPlaying all fetch
 * it through Source, which caches the component; Mute is built on the other calls and keeps one
 * flag between muting and unmuting.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER(MusicPlayer)

void MusicPlayer::Reflect(engine::Reflector<MusicPlayer>& r) {
    r.Method("Play", &MusicPlayer::Play)
        .Method("PlayFromStart", &MusicPlayer::PlayFromStart)
        .Method("Pause", &MusicPlayer::Pause)
        .Method("Mute", &MusicPlayer::Mute);
}

void MusicPlayer::Awake() {
    // The last player to wake becomes the one instance() returns.
    instance_ = this;
}

engine::AudioSource* MusicPlayer::Source(const char* what) {
    if (!audioSource_) audioSource_ = GetComponent<engine::AudioSource>();
    engine::AudioSource* s = audioSource_.get();
    if (!s && what && !warnedNoSource_) {
        warnedNoSource_ = true;
        engine::Log::Error(std::string("MusicPlayer on '") + gameObject()->path() + "': " + what +
                           " needs an AudioSource on the same object; there is none");
    }
    return s;
}

void MusicPlayer::Play() {
    engine::AudioSource* s = Source("Play");
    if (s && !s->isPlaying()) s->Play();
}

void MusicPlayer::PlayFromStart() {
    engine::AudioSource* s = Source("PlayFromStart");
    if (!s) return;
    // Play alone leaves a running track untouched and resumes a paused one, so the Stop is what
    // brings it back to the start.
    s->Stop();
    s->Play();
}

void MusicPlayer::Pause() {
    if (engine::AudioSource* s = Source("Pause")) s->Pause();
}

void MusicPlayer::Mute(bool muted) {
    if (muted) {
        wasPlayingBeforeMute = isPlaying();
        Pause();
    } else if (wasPlayingBeforeMute) {
        Play();
    }
}

bool MusicPlayer::isPlaying() {
    // Passing null keeps this query silent, so it does not use up the single error report.
    engine::AudioSource* s = Source(nullptr);
    return s && s->isPlaying();
}

}  // namespace game
