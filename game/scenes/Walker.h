// One member of the walking chain: a figure drawn by its own sprite player that takes one
// step at a time to the left or right and counts its steps.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SpriteAnimationPlayer;

class Walker : public engine::Component {
    ENGINE_CLASS(Walker, engine::Component)
public:
    // Steps taken, positive to the right.
    int stepPos = 0;
    // Designer-set: the member's name in the animation names.
    std::string animprefix;
    // The first player in the member's hierarchy, found on creation. It must not loop, or
    // the walker never stands still.
    engine::Ref<SpriteAnimationPlayer> animationPlayer;

    static void Reflect(engine::Reflector<Walker>& r);

    // "anim-plugpuppet-walk-<prefix>-idle", "-left", "-right".
    std::string AnimName(const std::string& what) const;
    bool IsMoving() const;
    // One step's animation toward the sign of `steps` (right for 0), and the count moves by
    // `steps`. Throws engine::Error "Can't move" while a step still plays.
    void Move(int steps);

    void Awake() override;
    void Start() override;
};

}  // namespace game
