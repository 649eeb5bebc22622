// The ambience: one of four looping sources plays, chosen by the sub-scene (activeAtmo) or,
// while the menus want their own, by an override. Loops that are not wanted pause, so they
// go on where they stopped when their type comes back. A master volume scales the
// designer's mix.
#pragma once
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AtmoType.h"

namespace game {

class AtmoManager : public engine::Component {
    ENGINE_CLASS(AtmoManager, engine::Component)
public:
    // Looping sources on objects below the manager.
    engine::Ref<engine::AudioSource> inside;
    engine::Ref<engine::AudioSource> outside;
    engine::Ref<engine::AudioSource> night;
    engine::Ref<engine::AudioSource> birds;

    // Every active source below the manager on creation, and its volume then.
    std::vector<engine::Ref<engine::AudioSource>> allAtmoSources;
    std::vector<float> allAtmoVolumes;

    static void Reflect(engine::Reflector<AtmoManager>& r);

    AtmoType activeAtmo() const { return activeAtmo_; }
    AtmoType overrideAtmo() const { return overrideAtmo_; }
    // The type whose source plays now.
    AtmoType loadedAtmo() const { return loadedAtmo_; }
    float volume() const { return volume_; }
    // The two choices re-evaluate at once.
    void SetActiveAtmo(AtmoType type);
    void SetOverrideAtmo(AtmoType type);
    // Every source plays at volume × its designed volume.
    void SetVolume(float volume);

    // Plays the effective type's source and pauses the others; nothing when it already plays.
    void UpdateAtmo();
    // The source of a type; null for None or an unset one.
    engine::AudioSource* GetSource(AtmoType type) const;

    void Awake() override;

private:
    // For designer events, which name the type.
    void SetActiveAtmoByName(std::string name);
    void SetOverrideAtmoByName(std::string name);

    AtmoType activeAtmo_ = AtmoType::None;
    AtmoType overrideAtmo_ = AtmoType::None;
    AtmoType loadedAtmo_ = AtmoType::None;
    float volume_ = 1;
};

}  // namespace game
