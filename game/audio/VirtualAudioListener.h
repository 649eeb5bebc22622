// Listening points: a definition names one by index, and its sounds are heard as if the
// real listener stood there. The designer's points come first; the real listener's own
// transform is appended on creation, so with n points id n is the real listener itself.
#pragma once
#include <vector>
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class VirtualAudioListener : public engine::Component {
    ENGINE_CLASS(VirtualAudioListener, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> listenerTransforms;

    static VirtualAudioListener* instance() { return instance_.get(); }
    // The audio listener on the same object.
    static engine::AudioListener* realListener() { return realListener_.get(); }

    static void Reflect(engine::Reflector<VirtualAudioListener>& r);

    // Null when `id` names no entry (or the entry's object is gone).
    engine::Transform* GetListenerTransform(int id) const;

    // Says once, until a VirtualAudioListener wakes, that sounds play unmapped without one.
    static void WarnMissingOnce();

    void Awake() override;

private:
    static inline bool warnedMissing_ = false;
    static inline engine::Ref<VirtualAudioListener> instance_;
    static inline engine::Ref<engine::AudioListener> realListener_;
};

}  // namespace game
