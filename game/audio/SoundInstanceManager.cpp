/*
 * Owns the pool that sound instances come from. Awake builds an inactive template with an audio
 * source and a SoundInstance, then fills a pool with copies of it; Create and Destroy lend them
 * out and take them back. Everything hangs under one container, so removing that removes the pool.
 */
#include "game/audio/SoundInstanceManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundInstance.h"

namespace game {

ENGINE_REGISTER(SoundInstanceManager)

void SoundInstanceManager::Reflect(engine::Reflector<SoundInstanceManager>&) {}

void SoundInstanceManager::Awake() {
    instance_ = this;
    container = engine::GameObject::Create(kContainerName);

    // Inactive before its components come, so the template itself never wakes or plays.
    engine::GameObject* t = engine::GameObject::Create("Sound Template", container->transform());
    t->SetActive(false);
    t->AddComponent<engine::AudioSource>()->playOnAwake = false;
    t->AddComponent<SoundInstance>();
    template_ = t;

    // Built only after the template has both components, since the pool copies it.
    instantiator = std::make_unique<ObjectPoolInstantiator>(engine::TemplateRef(t),
                                                            container->transform(), kInstanceName);
    instantiator->FillPool(kStartPoolSize);
}

void SoundInstanceManager::OnDestroy() {
    // The pool belongs to its manager; a later manager makes its own.
    if (engine::GameObject* c = container.get()) engine::Destroy(c);
    // Cleared only if it still points here, so a manager that woke later stays registered.
    if (instance_.get() == this) instance_ = nullptr;
}

// The instance still needs Init, which sets its clip and owner and starts playback.
SoundInstance* SoundInstanceManager::Create() {
    engine::GameObject* obj = instantiator->Create(container->transform(), {}, 0);
    return obj->GetComponent<SoundInstance>();
}

void SoundInstanceManager::Destroy(SoundInstance* soundInstance) {
    if (soundInstance) instantiator->Destroy(soundInstance->gameObject());
}

}  // namespace game
