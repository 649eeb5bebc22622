// Plays one sound definition: refuses plays while audio is switched off or while its repeat
// window is full, delays the play that fills the window, picks the clip (in order, or at
// random with every clip once per cycle) and starts a pooled SoundInstance. One per
// definition, made by the definition on first use; its window and cycle persist across plays.
#pragma once
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace game {

class SoundDefinition;
class SoundInstance;

class SoundDefinitionPlayer : public engine::Component {
    ENGINE_CLASS(SoundDefinitionPlayer, engine::Component)
public:
    // Global switch: while false every play is refused. The start-game sequence clears it
    // while it reloads the story.
    static inline bool isAudioEnabled = true;

    engine::Ref<SoundDefinition> definition;
    // The clip of the previous play.
    engine::AudioClip* lastPlayedClip = nullptr;
    // Clips not yet played in the current random cycle.
    std::vector<engine::AudioClip*> clipPool;
    // Plays the current repeat window accepted after the one that opened it.
    int playCountBetweenMinTimeDelaySteps = 0;
    // Real seconds since start-up at which the current window opened.
    double lastPlayTime = -999;

    static void Reflect(engine::Reflector<SoundDefinitionPlayer>& r);

    // The instance, or null when refused. `position` is a world point; a following play
    // passes the zero offset.
    SoundInstance* Play(engine::GameObject* owner, engine::Vec3 position, float normalizedVolume,
                        float normalizedPitch, bool followOwner);

private:
    engine::AudioClip* ChooseClip(const SoundDefinition& def);
};

}  // namespace game
