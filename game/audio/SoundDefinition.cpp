/*
 * Validates a sound definition when it loads and turns each play request into a call on that
 * definition's own player. The Play forms differ only in the position and follow flag they settle;
 * PlayThroughPlayer then turns away a missing owner and hands the rest on. The player is a scene
 * object created on demand under a container shared by all definitions, and both are replaced once
 * their scene has taken them away.
 */
#include "game/audio/SoundDefinition.h"

#include <filesystem>
#include "engine/audio/AudioSystem.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstance.h"

namespace game {

ENGINE_REGISTER(SoundDefinition)

void SoundDefinition::Reflect(engine::Reflector<SoundDefinition>& r) {
    r.Field("clips", &SoundDefinition::clips)
        .Field("randomVolume", &SoundDefinition::randomVolume)
        .Field("minVolume", &SoundDefinition::minVolume)
        .Field("maxVolume", &SoundDefinition::maxVolume)
        .Field("randomPitch", &SoundDefinition::randomPitch)
        .Field("minPitch", &SoundDefinition::minPitch)
        .Field("maxPitch", &SoundDefinition::maxPitch)
        .Field("minTimeDelay", &SoundDefinition::minTimeDelay)
        .Field("playCountBetweenMinTimeDelaySteps",
               &SoundDefinition::playCountBetweenMinTimeDelaySteps)
        .Field("spatialBlend", &SoundDefinition::spatialBlend)
        .Field("loop", &SoundDefinition::loop)
        .Field("selectMode", &SoundDefinition::selectMode)
        .Field("mixerGroup", &SoundDefinition::mixerGroup)
        .Field("minDistance", &SoundDefinition::minDistance)
        .Field("maxDistance", &SoundDefinition::maxDistance)
        .Field("fadeInTime", &SoundDefinition::fadeInTime)
        .Field("fadeOutTime", &SoundDefinition::fadeOutTime)
        .Field("listenerId", &SoundDefinition::listenerId)
        .Method("Play", &SoundDefinition::PlayFromData);
}

void SoundDefinition::OnLoaded() {
    auto fail = [this](const std::string& field, const std::string& what) {
        throw engine::Error(path + ": field '" + field + "': " + what);
    };
    for (size_t i = 0; i < clips.size(); ++i)
        if (!clips[i])
            fail("clips[" + std::to_string(i) + "]", "expected the path of a sound file, got none");
    // The range checks are written as negated comparisons so that NaN, which fails every
    // comparison, is rejected as well.
    if (!(spatialBlend >= 0 && spatialBlend <= 1))
        fail("spatialBlend", "expected a number from 0 to 1, got " + std::to_string(spatialBlend));
    if (!(minDistance >= 0))
        fail("minDistance", "expected 0 or more, got " + std::to_string(minDistance));
    // Equal distances pass. minDistance was checked just above, so maxDistance cannot be negative
    // either.
    if (!(maxDistance >= minDistance))
        fail("maxDistance", "expected at least minDistance (" + std::to_string(minDistance) +
                                "), got " + std::to_string(maxDistance));
    if (!(minTimeDelay >= 0))
        fail("minTimeDelay", "expected 0 or more seconds, got " + std::to_string(minTimeDelay));
    if (playCountBetweenMinTimeDelaySteps < 0)
        fail("playCountBetweenMinTimeDelaySteps",
             "expected 0 or more, got " + std::to_string(playCountBetweenMinTimeDelaySteps));
    if (!(fadeInTime >= 0))
        fail("fadeInTime", "expected 0 or more seconds, got " + std::to_string(fadeInTime));
    if (!(fadeOutTime >= 0))
        fail("fadeOutTime", "expected 0 or more seconds, got " + std::to_string(fadeOutTime));
    if (listenerId < 0) fail("listenerId", "expected 0 or more, got " + std::to_string(listenerId));
    // The name is looked up in the current mixer, so the audio system has to be set up before
    // definitions load.
    if (!engine::AudioSystem::current().mixer().Find(mixerGroup))
        fail("mixerGroup", "there is no mixer group '" + mixerGroup + "' in data/project.json");
}

// Only the last ending is cut: "sounds/door.open.json" gives "door.open". A definition without a
// path falls back to its asset name.
std::string SoundDefinition::displayName() const {
    if (path.empty()) return name;
    return std::filesystem::path(path).stem().string();
}

engine::GameObject* SoundDefinition::container() {
    // An object already marked for destruction can still be reached through its reference. A
    // player parented to it would vanish along with it, so it counts as gone.
    if (engine::GameObject* c = container_.get(); c && !c->isDestroying()) return c;
    engine::GameObject* c = engine::GameObject::Create("__SOUNDPLAYERS");
    container_ = c;
    return c;
}

SoundDefinitionPlayer* SoundDefinition::playerInstance() {
    SoundDefinitionPlayer* p = player_.get();
    // A player goes with the scene that held its container; the next play makes a new one.
    if (p && !p->gameObject()->isDestroying()) return p;
    // A replacement player starts with fresh state: no open repeat window, no previous clip and an
    // empty random pool.
    auto* go = engine::GameObject::Create("Sound: " + displayName(), container()->transform());
    p = go->AddComponent<SoundDefinitionPlayer>();
    // The player refuses every play while this is unset, so it is assigned before the player is
    // handed out.
    p->definition = this;
    player_ = p;
    return p;
}

SoundInstance* SoundDefinition::PlayThroughPlayer(engine::GameObject* owner, engine::Vec3 position,
                                                  float volume, float pitch, bool follow) {
    // Checked before playerInstance, so a refused call creates no scene objects.
    if (!owner) {
        engine::Log::Error("SoundDefinition '" + displayName() +
                           "': Play needs the scene object that plays it; nothing plays");
        return nullptr;
    }
    return playerInstance()->Play(owner, position, volume, pitch, follow);
}

void SoundDefinition::Play(engine::GameObject* owner) {
    Play(owner, 1, 1);
}

SoundInstance* SoundDefinition::Play(engine::GameObject* owner, float volume, float pitch) {
    // Without an owner the zero vector is only a placeholder; PlayThroughPlayer reports the error
    // and plays nothing.
    engine::Vec3 at = owner ? owner->transform()->position() : engine::Vec3{};
    return PlayThroughPlayer(owner, at, volume, pitch, false);
}

SoundInstance* SoundDefinition::Play(engine::GameObject* owner, engine::Vec3 position, float volume,
                                     float pitch) {
    return PlayThroughPlayer(owner, position, volume, pitch, false);
}

SoundInstance* SoundDefinition::PlayFollowing(engine::GameObject* owner, float volume,
                                              float pitch) {
    // With follow set the position is an offset in the owner's space, so the empty vector means
    // exactly at the owner.
    return PlayThroughPlayer(owner, {}, volume, pitch, true);
}

void SoundDefinition::PlayFromData(engine::Object* owner) {
    engine::GameObject* go = dynamic_cast<engine::GameObject*>(owner);
    // A component stands for the object it sits on. Null or any other kind of object leaves go
    // null, which ends in the missing-owner error.
    if (auto* c = dynamic_cast<engine::Component*>(owner)) go = c->gameObject();
    Play(go);
}

}  // namespace game
