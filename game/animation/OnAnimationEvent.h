// A designer hook: raises its designer event when a controller raises one animation event
// name, optionally only the first time.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"

namespace game {

class SpriteAnimationControllerBase;

class OnAnimationEvent : public engine::Component {
    ENGINE_CLASS(OnAnimationEvent, engine::Component)
public:
    // Compared exactly; an empty name matches nothing that has a name.
    std::string eventName;
    engine::DesignerEvent<> onEvent;
    engine::Ref<SpriteAnimationControllerBase> controller;
    // The hook disables itself after it fired, so it fires once.
    bool disableAfterEvent = false;
    // Logs every event the controller raises.
    bool debug = false;

    static void Reflect(engine::Reflector<OnAnimationEvent>& r);
    void AnimationEvent(const std::string& name);

    void Start() override;
    void OnDestroy() override;

private:
    engine::EventId subscription_ = 0;
};

}  // namespace game
