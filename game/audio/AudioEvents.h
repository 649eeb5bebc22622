// Press and release sounds of a user-interface button, played at the main camera so they
// sound the same wherever the button sits. Bind OnButtonDown / OnButtonUp to the button's
// pointer-down and pointer-up events.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "engine/ui/EventData.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class AudioEvents : public engine::Component {
    ENGINE_CLASS(AudioEvents, engine::Component)
public:
    // Either may be unset.
    engine::AssetRef<SoundDefinition> downSound;
    engine::AssetRef<SoundDefinition> upSound;

    static void Reflect(engine::Reflector<AudioEvents>& r);

    void OnButtonDown(const engine::ui::PointerEventData* eventData = nullptr);
    void OnButtonUp(const engine::ui::PointerEventData* eventData = nullptr);

private:
    void PlayAtCamera(SoundDefinition* sound);
    bool warnedNoCamera_ = false;
};

}  // namespace game
