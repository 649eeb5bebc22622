// The one state machine: sub-scenes, GUI screens and scene scripts are its states, each a
// component on a child object. States are entered by reference, by exact class (made on
// demand), by registered class name (designer events) or by their object's name.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class ObjectFSM : public engine::Component {
    ENGINE_CLASS(ObjectFSM, engine::Component)
public:
    using EnterCallback = std::function<void(ObjectFSMState*)>;

    // Designer-set: the state entered before the machine's first frame.
    engine::Ref<ObjectFSMState> startState;
    // Designer-set: a free slot for the machine's user; the machine never reads it.
    engine::Ref<engine::Object> owner;

    // Raised after every switch with the new current state (null when switched to none).
    engine::Event<ObjectFSMState*> OnStateChanged;
    // Every state the machine knows: those found on creation, then those made by class.
    std::vector<engine::Ref<ObjectFSMState>> allStates;
    // The classes of the latest entered states, oldest first.
    std::vector<const engine::ClassInfo*> stateHistory;
    int maxStateHistoryCount = 10;

    ObjectFSMState* currentState() const { return currentState_.get(); }
    // Real time since start-up when the current state was entered.
    double enterTime() const { return enterTime_; }
    double stateTime() const;

    // Exits the current state (if any) and enters newState (may be null: no state).
    // There is no test for newState being the current state: it is exited and entered again.
    void SetState(ObjectFSMState* newState, const EnterCallback& onEnter = {});
    // The machine's state of exactly this class (a subclass does not match), made on demand.
    ObjectFSMState* SetStateByType(const engine::ClassInfo& type,
                                   const EnterCallback& onEnter = {});
    // The same by the class's registered name ("GUILevels"); throws engine::Error when no
    // state class has that name (the current state stays).
    ObjectFSMState* SetStateByType(const std::string& typeName);
    template <class T>
    T* SetStateByType(const std::function<void(T*)>& onEnter = {});
    // The first of the machine's states whose object has this name; throws engine::Error
    // "State '<name>' not found" when none has (the current state stays).
    ObjectFSMState* SetStateByName(const std::string& stateObjectName,
                                   const EnterCallback& onEnter = {});
    // Exits the current state without entering another; OnStateChanged is not raised.
    void ClearState();
    // Leaves the current state and enters the start state again: a sub-scene entered a
    // second time in a session (its level started again) plays its script from the start.
    // Data calls it as "Restart".
    void Restart();

    ObjectFSMState* FindState(const engine::ClassInfo& type) const;
    template <class T>
    T* FindState() const;
    // The current state as a T; null when there is none. Throws engine::Error when the
    // current state is of another class.
    template <class T>
    T* GetState() const;

    static void Reflect(engine::Reflector<ObjectFSM>& r);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The states that belong to this machine, in hierarchy order: those in its subtree,
    // not descending into nested machines, whose states are theirs.
    std::vector<ObjectFSMState*> OwnStates() const;
    // Runs the state's on-creation work now, however deep below the machine it sits.
    void WakeState(ObjectFSMState* state);
    [[noreturn]] void ThrowWrongState(const char* wanted) const;

    engine::Ref<ObjectFSMState> currentState_;
    double enterTime_ = 0;
};

template <class T>
T* ObjectFSM::SetStateByType(const std::function<void(T*)>& onEnter) {
    EnterCallback cb;
    if (onEnter) cb = [onEnter](ObjectFSMState* s) { onEnter(static_cast<T*>(s)); };
    return static_cast<T*>(SetStateByType(engine::TypeOf<T>(), cb));
}

template <class T>
T* ObjectFSM::FindState() const {
    return static_cast<T*>(FindState(engine::TypeOf<T>()));
}

template <class T>
T* ObjectFSM::GetState() const {
    ObjectFSMState* s = currentState_.get();
    if (!s) return nullptr;
    T* t = dynamic_cast<T*>(s);
    if (!t) ThrowWrongState(T::kClassName);
    return t;
}

}  // namespace game
