// A state that works on a component of its machine's own scene object: target() is the T
// there, looked up on each read (scene scripts reach their Chain, their figure, ...).
// Subclasses declare ENGINE_CLASS(TheirState, game::ObjectFSMStateOf<T>).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/ObjectFSM.h"
#include "game/core/ObjectFSMState.h"

namespace game {

template <class T>
class ObjectFSMStateOf : public ObjectFSMState {
public:
    using Super = ObjectFSMState;
    static constexpr const char* kClassName = "ObjectFSMStateOf";
    const engine::ClassInfo& classInfo() const override {
        return engine::TypeOf<ObjectFSMStateOf>();
    }

    // The T on the machine's object; before the first entry (fsm not yet set, e.g. during
    // the machine's creation) the machine above this state is asked instead.
    T* target() const {
        ObjectFSM* machine = fsm.get();
        if (!machine) {
            engine::Transform* parent = transform()->parent();
            machine = parent ? parent->gameObject()->GetComponentInParent<ObjectFSM>() : nullptr;
        }
        return machine ? machine->gameObject()->template GetComponent<T>() : nullptr;
    }
};

}  // namespace game
