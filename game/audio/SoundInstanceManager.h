// Owns the pool of sound instances: 128 "Temp Sound n" objects made on creation under
// "__SOUNDS", handed out last in, first out, and one more whenever the pool runs dry.
#pragma once
#include <memory>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/ObjectPoolInstantiator.h"

namespace game {

class SoundInstance;

class SoundInstanceManager : public engine::Component {
    ENGINE_CLASS(SoundInstanceManager, engine::Component)
public:
    static constexpr int kStartPoolSize = 128;
    static constexpr const char* kContainerName = "__SOUNDS";
    static constexpr const char* kInstanceName = "Temp Sound";

    // The live manager, or null.
    static SoundInstanceManager* instance() { return instance_.get(); }

    // Parent of the template and of every pooled instance; stays at the origin.
    engine::Ref<engine::GameObject> container;
    // Inactive; carries an audio source and a SoundInstance.
    engine::Ref<engine::GameObject> template_;
    std::unique_ptr<ObjectPoolInstantiator> instantiator;

    static void Reflect(engine::Reflector<SoundInstanceManager>& r);

    // A fresh, active instance under the container at the origin.
    SoundInstance* Create();
    // Back to the pool.
    void Destroy(SoundInstance* soundInstance);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SoundInstanceManager> instance_;
};

}  // namespace game
