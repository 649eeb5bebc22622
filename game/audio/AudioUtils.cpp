/*
 * Builds a fresh object for each clip under one shared container, sets up its source while the
 * object is inactive, then activates, places and plays it. The container is created on demand and
 * remembered in a file-level reference that the calls share. A ControlledAudioSource on each
 * object receives the follow target and the offset.
 */
#include "game/audio/AudioUtils.h"

#include "engine/core/Error.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "game/audio/ControlledAudioSource.h"

namespace game::AudioUtils {
namespace {
engine::Ref<engine::GameObject> containerRef;
}  // namespace

engine::GameObject* container() {
    // A container already being destroyed counts as missing, so new clips do not end up under a
    // parent that is about to go.
    if (engine::GameObject* c = containerRef.get(); c && !c->isDestroying()) return c;
    engine::GameObject* c = engine::GameObject::Create(kContainerName);
    engine::SceneManager::PersistAcrossScenes(c);
    containerRef = c;
    return c;
}

engine::AudioSource* PlayClip(engine::AudioClip* clip, float volume,
                              engine::GameObject* attachToObject,
                              std::optional<engine::Vec3> localPosition, float pitch, bool loop,
                              float spatialBlend, bool persistent) {
    if (!clip) throw engine::Error("AudioUtils.PlayClip: no clip given");
    auto* go =
        engine::GameObject::Create("Temp Audio (" + clip->name + ")", container()->transform());
    // The source must not start on its own before its settings are in.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    // Keeps the activation below from starting the clip; the explicit Play comes after Place, so
    // the sound begins at its proper position.
    source->playOnAwake = false;
    source->clip.asset = clip;
    source->spatialBlend = spatialBlend;
    source->spread = 0;
    source->dopplerLevel = 0;
    source->pitch = pitch;
    source->volume = volume;
    source->loop = loop;
    auto* control = go->AddComponent<ControlledAudioSource>();
    control->followTarget = attachToObject ? attachToObject->transform() : nullptr;
    // A missing position becomes the zero vector: right on the attached object, or the world
    // origin when there is none.
    control->localPosition = localPosition.value_or(engine::Vec3{});
    go->SetActive(true);
    control->Place();
    source->Play();
    // The container already outlives scene loads; a root of its own would need the mark.
    if (persistent) engine::SceneManager::PersistAcrossScenes(go);
    return source;
}

}  // namespace game::AudioUtils
