/*
 * Holds two requests, the active type and the override, and turns them into one effective type
 * whose source plays while the other collected sources pause. Awake has to collect the sources
 * before UpdateAtmo can start or pause them, and it stores their volumes as the base that
 * SetVolume scales. The name-based methods parse their text and go through the same setters as
 * code does.
 */
#include "game/audio/AtmoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(AtmoManager)

void AtmoManager::Reflect(engine::Reflector<AtmoManager>& r) {
    r.Field("inside", &AtmoManager::inside)
        .Field("outside", &AtmoManager::outside)
        .Field("night", &AtmoManager::night)
        .Field("birds", &AtmoManager::birds)
        .Method("UpdateAtmo", &AtmoManager::UpdateAtmo)
        .Method("SetActiveAtmo", &AtmoManager::SetActiveAtmoByName)
        .Method("SetOverrideAtmo", &AtmoManager::SetOverrideAtmoByName)
        .MethodFn<float>("SetVolume", [](AtmoManager& m, float v) { m.SetVolume(v); });
}

void AtmoManager::Awake() {
    // Activation reaches the children after this call, so "active" is read from the own
    // flags up to this object.
    for (engine::AudioSource* s : GetComponentsInChildren<engine::AudioSource>(true)) {
        bool active = true;
        // One inactive object between the source and the manager, the source's own included,
        // leaves the source out for good; the manager's own flag is not consulted.
        for (engine::GameObject* o = s->gameObject(); o && o != gameObject(); o = o->parent())
            active = active && o->activeSelf();
        if (!active) continue;
        // Both lists grow together because SetVolume pairs them by index.
        allAtmoSources.emplace_back(s);
        allAtmoVolumes.push_back(s->volume);
    }
}

void AtmoManager::SetActiveAtmo(AtmoType type) {
    // While an override is set, the new type is only remembered; it sounds once the override goes
    // back to None.
    activeAtmo_ = type;
    UpdateAtmo();
}

void AtmoManager::SetOverrideAtmo(AtmoType type) {
    // None lifts the override and brings back the active type, so it cannot be used here to
    // silence an active ambience.
    overrideAtmo_ = type;
    UpdateAtmo();
}

void AtmoManager::SetActiveAtmoByName(std::string name) {
    // An unknown name is logged and leaves the current choice as it was.
    if (auto type = ParseAtmoType(name))
        SetActiveAtmo(*type);
    else
        engine::Log::Error("AtmoManager on '" + gameObject()->path() + "': SetActiveAtmo: '" +
                           name + "' is not one of Inside, Outside, Night, Birds, None");
}

void AtmoManager::SetOverrideAtmoByName(std::string name) {
    if (auto type = ParseAtmoType(name))
        SetOverrideAtmo(*type);
    else
        engine::Log::Error("AtmoManager on '" + gameObject()->path() + "': SetOverrideAtmo: '" +
                           name + "' is not one of Inside, Outside, Night, Birds, None");
}

// Scales the stored volumes, not the current ones, so repeated calls do not compound: a source
// designed at 0.5 plays at 0.25 after SetVolume(0.5) and at 0.5 again after SetVolume(1).
void AtmoManager::SetVolume(float volume) {
    volume_ = volume;
    for (size_t i = 0; i < allAtmoSources.size(); ++i)
        if (engine::AudioSource* s = allAtmoSources[i].get())
            s->volume = volume_ * allAtmoVolumes[i];
}

engine::AudioSource* AtmoManager::GetSource(AtmoType type) const {
    switch (type) {
        case AtmoType::Inside:
            return inside.get();
        case AtmoType::Outside:
            return outside.get();
        case AtmoType::Night:
            return night.get();
        case AtmoType::Birds:
            return birds.get();
        case AtmoType::None:
            return nullptr;
    }
    return nullptr;
}

void AtmoManager::UpdateAtmo() {
    AtmoType effective = overrideAtmo_ != AtmoType::None ? overrideAtmo_ : activeAtmo_;
    if (effective == loadedAtmo_) return;
    // Null for None, so no source matches below and each one that is playing gets paused.
    engine::AudioSource* target = GetSource(effective);
    for (auto& ref : allAtmoSources) {
        engine::AudioSource* s = ref.get();
        if (!s) continue;
        bool playing = s->isPlaying();
        if (s == target && !playing)
            s->Play();  // a paused loop goes on where it stopped
        else if (s != target && playing)
            s->Pause();
    }
    loadedAtmo_ = effective;
}

}  // namespace game
