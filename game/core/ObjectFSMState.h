// A state of an ObjectFSM: a component on its own child object of the machine. Only the
// current state's object is active, so only it gets per-frame calls and only its children
// are visible and simulated. Subclasses do their entry and exit work in OnEnterState and
// OnExitState and call the base versions, which raise the designer events.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"

namespace game {

class ObjectFSM;

class ObjectFSMState : public engine::Component {
    ENGINE_CLASS(ObjectFSMState, engine::Component)
public:
    // The machine that last entered this state; set just before the entry.
    engine::Ref<ObjectFSM> fsm;
    // Raised once, on the first entry only, before onEnter.
    engine::DesignerEvent<> onInit;
    engine::DesignerEvent<> onEnter;
    engine::DesignerEvent<> onExit;
    // Set on the first entry.
    bool initialized = false;

    // Raises onInit on the first entry, then onEnter.
    virtual void OnEnterState();
    // Raises onExit, then releases every touch so that none that began here keeps acting
    // in the next state.
    virtual void OnExitState();

    static void Reflect(engine::Reflector<ObjectFSMState>& r);
};

}  // namespace game
