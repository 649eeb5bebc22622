// Keeps a strip of floor under a view that follows a runner without end: the object jumps
// along x in whole steps so that it always lies under the main camera. Its drawings repeat
// every step (two tiles a step apart cover any view narrower than a step), so the jump
// does not show.
#pragma once
#include "engine/core/Component.h"

namespace game {

class EndlessFloor : public engine::Component {
    ENGINE_CLASS(EndlessFloor, engine::Component)
public:
    // World units between two places the floor may stand; its tiles' width.
    float step = 25;

    static void Reflect(engine::Reflector<EndlessFloor>& r);
    void LateUpdate() override;
};

}  // namespace game
