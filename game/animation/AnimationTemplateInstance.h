// The root component of a template that a template animation shows instead of its frames
// (a limp puppet, for example). The scripts driving the instance call Finish() when they
// are done, which lets the animation's frames go on.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AnimationTemplateInstance : public engine::Component {
    ENGINE_CLASS(AnimationTemplateInstance, engine::Component)
public:
    engine::DesignerEvent<> onFinish;
    // Every sprite renderer of the instance's hierarchy, collected on creation.
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderersForBounds;

    static void Reflect(engine::Reflector<AnimationTemplateInstance>& r);

    void Finish() { onFinish.Invoke(); }

    void Awake() override;
    void OnDestroy() override { onFinish.RemoveAllListeners(); }
};

}  // namespace game
