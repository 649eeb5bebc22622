/*
 * Both button handlers hand their sound to PlayAtCamera, which plays it at the main camera's
 * object, or at the button itself when there is no main camera. The pointer data goes unused, so
 * calls from bound events and from code act alike.
 */
#include "game/audio/AudioEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(AudioEvents)

void AudioEvents::Reflect(engine::Reflector<AudioEvents>& r) {
    // The pointer data of the event is not needed, so data binds them without an argument.
    r.Field("downSound", &AudioEvents::downSound)
        .Field("upSound", &AudioEvents::upSound)
        .MethodFn("OnButtonDown", [](AudioEvents& a) { a.OnButtonDown(); })
        .MethodFn("OnButtonUp", [](AudioEvents& a) { a.OnButtonUp(); });
}

void AudioEvents::OnButtonDown(const engine::ui::PointerEventData*) {
    PlayAtCamera(downSound.get());
}

void AudioEvents::OnButtonUp(const engine::ui::PointerEventData*) {
    PlayAtCamera(upSound.get());
}

void AudioEvents::PlayAtCamera(SoundDefinition* sound) {
    // Leaving before the camera lookup keeps a button without sounds from logging the warning.
    if (!sound) return;
    engine::GameObject* at = gameObject();
    // Asked for at each play, so a camera that appears later is used from the next press on.
    if (MainCamera* camera = MainCamera::instance()) {
        at = camera->gameObject();
    } else if (!warnedNoCamera_) {
        // Limits the warning to one per component rather than one per press.
        warnedNoCamera_ = true;
        engine::Log::Warning("AudioEvents on '" + gameObject()->path() +
                             "': there is no MainCamera; button sounds play at the button");
    }
    sound->Play(at);
}

}  // namespace game
