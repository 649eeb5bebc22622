// The two pairs: two plug pairs that the player joins. Nothing happens before the chain
// sub-scene is done (its entrance sets chainFinished); then the picture is inverted while
// either pair is joined, and both pairs joined with nobody holding a plug raise
// onSecondConnected, which the data binds to an ending.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "game/props/PlugConnectionEvent.h"

namespace game {

class CableScene5 : public engine::Component {
    ENGINE_CLASS(CableScene5, engine::Component)
public:
    engine::Ref<PlugConnectionEvent> topConnection;
    engine::Ref<PlugConnectionEvent> bottomConnection;
    // The chain part of the story is done; set by the entrance from the chain's ending.
    bool chainFinished = false;
    engine::DesignerEvent<> onSecondConnected;

    // Bound to all four events of both pairs.
    void UpdateConnected();
    // Data calls it as "SetChainFinished".
    void SetChainFinished(bool value) { chainFinished = value; }

    static void Reflect(engine::Reflector<CableScene5>& r);
    void Start() override;
};

}  // namespace game
