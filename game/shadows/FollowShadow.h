// Keeps its object at the shadow drawing of an animated figure as the main camera shows it:
// each physics step, at the world point under the centre of the shadow renderer's screen
// rectangle, raised by yOffset. Things that sit in a figure's shadow use it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SpriteAnimationRenderer;

class FollowShadow : public engine::Component {
    ENGINE_CLASS(FollowShadow, engine::Component)
public:
    engine::Ref<SpriteAnimationRenderer> target;
    float yOffset = 0;

    static void Reflect(engine::Reflector<FollowShadow>& r);
    void FixedUpdate() override;
};

}  // namespace game
