// Switches machines to a state class named in data before its first frame: for each
// machine in fsm, in list order, SetStateByType(stateName).
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ObjectFSM;

class SetState : public engine::Component {
    ENGINE_CLASS(SetState, engine::Component)
public:
    std::vector<engine::Ref<ObjectFSM>> fsm;
    // The class name of a state ("GUIPlay").
    std::string stateName;

    static void Reflect(engine::Reflector<SetState>& r);
    void Start() override;
};

}  // namespace game
