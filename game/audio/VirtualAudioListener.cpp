/*
 * Registers the one live listener and hands out listening points by index. Awake settles which
 * component holds that place, then completes the list that GetListenerTransform reads.
 */
#include "game/audio/VirtualAudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(VirtualAudioListener)

void VirtualAudioListener::Reflect(engine::Reflector<VirtualAudioListener>& r) {
    r.Field("listenerTransforms", &VirtualAudioListener::listenerTransforms);
}

void VirtualAudioListener::Awake() {
    // A second component removes itself and returns before it touches the shared state, so the
    // first one's registration and real listener stay as they were.
    if (VirtualAudioListener* existing = instance_.get(); existing && existing != this) {
        engine::Log::Error("Virtual Audio Listener already exists");
        engine::Destroy(this);
        return;
    }
    instance_ = this;
    // Rearms the warning, so a later absence is reported again.
    warnedMissing_ = false;
    realListener_ = GetComponent<engine::AudioListener>();
    if (!realListener_)
        engine::Log::Error("VirtualAudioListener on '" + gameObject()->path() +
                           "': no AudioListener on the same object; sounds are placed around this "
                           "object, but nothing hears them from here");
    // The real listener's transform is that of this very object.
    listenerTransforms.emplace_back(transform());
}

void VirtualAudioListener::WarnMissingOnce() {
    if (warnedMissing_) return;
    warnedMissing_ = true;
    engine::Log::Warning(
        "There is no VirtualAudioListener in the scene: sounds play at their own "
        "positions, whatever listening point their definitions name");
}

engine::Transform* VirtualAudioListener::GetListenerTransform(int id) const {
    // With two designer points the list holds three entries: ids 0 to 2 are valid, -1 and 3 give
    // null.
    if (id < 0 || id > static_cast<int>(listenerTransforms.size()) - 1) return nullptr;
    return listenerTransforms[id].get();
}

}  // namespace game
