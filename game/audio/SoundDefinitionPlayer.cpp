/*
 * Decides whether a play is accepted, which clip it gets and how long it waits, then has the
 * manager supply an instance and initialises it. Checks that refuse a play come first, and the
 * repeat window and clip cycle change only after them. That state lives on the player, so it is
 * shared by every owner playing the same definition.
 */
#include "game/audio/SoundDefinitionPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstance.h"
#include "game/audio/SoundInstanceManager.h"

namespace game {

ENGINE_REGISTER(SoundDefinitionPlayer)

namespace {
// One report per run of plays without a manager, not one per play.
bool warnedNoManager = false;
}  // namespace

void SoundDefinitionPlayer::Reflect(engine::Reflector<SoundDefinitionPlayer>&) {}

SoundInstance* SoundDefinitionPlayer::Play(engine::GameObject* owner, engine::Vec3 position,
                                           float normalizedVolume, float normalizedPitch,
                                           bool followOwner) {
    if (!isAudioEnabled) return nullptr;
    SoundDefinition* def = definition.get();
    if (!def) return nullptr;
    // Refused before the window counts it: a play that cannot sound must not use up the
    // window of the plays that can.
    if (def->clips.empty()) {
        engine::Log::Error("SoundDefinition '" + def->displayName() +
                           "' has no clips; nothing plays");
        return nullptr;
    }
    SoundInstanceManager* manager = SoundInstanceManager::instance();
    if (!manager) {
        if (!warnedNoManager) {
            warnedNoManager = true;
            engine::Log::Error(
                "SoundDefinition '" + def->displayName() +
                "': there is no SoundInstanceManager in the scene; sounds are silent");
        }
        return nullptr;
    }
    // A manager was found, so the next time one is lacking it is reported again.
    warnedNoManager = false;

    // Example with minTimeDelay 0.1 and a maximum of 2: a play at 0 s opens the window, one at
    // 0.03 s starts at once (1 / 2 is 0 in integers), one at 0.05 s waits 0.1 s (2 / 2 is 1), one
    // at 0.07 s is refused, and one at 0.12 s opens a new window.
    double elapsed = engine::Time::realtimeSinceStartup() - lastPlayTime;
    bool insideWindow = elapsed < def->minTimeDelay;
    if (insideWindow) {
        // A maximum of 0 refuses every play inside the window, which also keeps the division below
        // from dividing by zero.
        if (playCountBetweenMinTimeDelaySteps >= def->playCountBetweenMinTimeDelaySteps)
            return nullptr;
        ++playCountBetweenMinTimeDelaySteps;
    } else {
        playCountBetweenMinTimeDelaySteps = 0;
    }

    // Chosen after throttling, so refused plays do not advance the order or use up the random
    // pool.
    engine::AudioClip* clip = ChooseClip(*def);

    // Only the play that fills the window waits: count / maximum is 1 there and 0 before.
    float delay = 0;
    if (insideWindow)
        delay = def->minTimeDelay * static_cast<float>(playCountBetweenMinTimeDelaySteps /
                                                       def->playCountBetweenMinTimeDelaySteps);

    SoundInstance* instance = manager->Create();
    instance->Init(def, owner, clip, position, normalizedVolume, normalizedPitch, followOwner,
                   delay);

    // The window is measured from the play that opened it.
    if (!insideWindow) lastPlayTime = engine::Time::realtimeSinceStartup();
    return instance;
}

engine::AudioClip* SoundDefinitionPlayer::ChooseClip(const SoundDefinition& def) {
    engine::AudioClip* clip = nullptr;
    if (def.selectMode == SelectMode::InOrder) {
        // A previous clip that is not in the list, as before the first play, leaves -1, and the
        // increment makes it 0. With three clips, index 2 becomes 3 and wraps to 0.
        int index = -1;
        for (size_t i = 0; i < def.clips.size(); ++i)
            if (def.clips[i].get() == lastPlayedClip) {
                index = static_cast<int>(i);
                break;
            }
        ++index;
        if (index >= static_cast<int>(def.clips.size())) index = 0;
        clip = def.clips[index].get();
    } else {
        // Refilled only once empty, so the last clip of one cycle may come up first in the next.
        if (clipPool.empty())
            for (auto& c : def.clips) clipPool.push_back(c.get());
        int pick = engine::Random::Range(0, static_cast<int>(clipPool.size()));
        clip = clipPool[pick];
        clipPool.erase(clipPool.begin() + pick);
    }
    lastPlayedClip = clip;
    return clip;
}

}  // namespace game
