// A designer hook: raises its designer event when a controller ends one animation (by
// name), optionally only the first time.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"

namespace game {

class SpriteAnimationControllerBase;

class OnAnimationFinished : public engine::Component {
    ENGINE_CLASS(OnAnimationFinished, engine::Component)
public:
    // Compared exactly; an empty name matches nothing that has a name.
    std::string animationName;
    engine::DesignerEvent<> onEvent;
    engine::Ref<SpriteAnimationControllerBase> controller;
    bool disableAfterEvent = false;

    static void Reflect(engine::Reflector<OnAnimationFinished>& r);
    void AnimationFinished(const std::string& name);

    void Start() override;
    void OnDestroy() override;

private:
    engine::EventId subscription_ = 0;
};

}  // namespace game
