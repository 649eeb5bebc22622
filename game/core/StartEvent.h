// Raises a designer event before its object's first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/DesignerEvent.h"

namespace game {

class StartEvent : public engine::Component {
    ENGINE_CLASS(StartEvent, engine::Component)
public:
    engine::DesignerEvent<> onStart;

    static void Reflect(engine::Reflector<StartEvent>& r);
    void Start() override;
};

}  // namespace game
