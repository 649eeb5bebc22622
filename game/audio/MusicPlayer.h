// The music: one track on its object's audio source. The menus mute and unmute it (an
// unmute plays only what was playing before the mute); scene scripts pause it.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MusicPlayer : public engine::Component {
    ENGINE_CLASS(MusicPlayer, engine::Component)
public:
    static MusicPlayer* instance() { return instance_.get(); }

    bool wasPlayingBeforeMute = false;

    static void Reflect(engine::Reflector<MusicPlayer>& r);

    // Starts the source when it does not play; a paused one goes on.
    void Play();
    void PlayFromStart();
    void Pause();
    // true: remembers whether it played, then pauses. false: plays again only if it did.
    void Mute(bool muted);
    // False when the object has no audio source.
    bool isPlaying();

    void Awake() override;

private:
    // The source on this object, looked up on first use; null (with one error) without one.
    engine::AudioSource* Source(const char* what);

    engine::Ref<engine::AudioSource> audioSource_;
    bool warnedNoSource_ = false;
    static inline engine::Ref<MusicPlayer> instance_;
};

}  // namespace game
