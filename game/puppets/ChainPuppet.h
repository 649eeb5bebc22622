// The chain drawings below a bendable figure: their flip-books run only while the figure's
// bend changes or the pointer is held over the chain, so the chain rattles when handled and
// hangs still otherwise.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/PointerManager.h"

namespace engine {
class Collider2D;
}

namespace game {

class FromToPuppet;
class SimpleSpriteAnimationPlayer;

class ChainPuppet : public engine::Component, public PointerManager::IMouseOverSource {
    ENGINE_CLASS(ChainPuppet, engine::Component)
public:
    // Designer-set.
    engine::Ref<engine::Collider2D> interactCollider;
    // Found on creation.
    std::vector<engine::Ref<SimpleSpriteAnimationPlayer>> spritePlayers;
    engine::Ref<FromToPuppet> puppet;
    bool mouseOver = false;

    bool IsMouseOver() override { return mouseOver; }
    bool IsGrabPointer() override { return true; }

    // One frame: whether the pointer is over the chain and held.
    void Step(bool over, bool held);

    static void Reflect(engine::Reflector<ChainPuppet>& r);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace game
