/*
 * Runs a state machine whose states are components on objects below it. Creation collects those
 * states and wakes each once; Start then enters the start state unless something else has entered
 * one already. Lookups by class, class name or object name, and Restart too, end in SetState,
 * which fixes the order of exit, bookkeeping, entry and notification. ClearState is the separate
 * way to no state, used also on destruction.
 */
#include "game/core/ObjectFSM.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(ObjectFSM)

namespace {
const char* kCreatedStatePrefix = "State: ";

// Adds an object's own states before those of its children, so the list follows hierarchy order.
// States sitting on a nested machine's object still count for the outer machine; only what lies
// below that object is left out.
void CollectStates(engine::GameObject* object, std::vector<ObjectFSMState*>& out) {
    for (auto* s : object->GetComponents<ObjectFSMState>()) out.push_back(s);
    if (object->GetComponent<ObjectFSM>()) return;  // what lies below is that machine's
    for (auto& child : object->children()) CollectStates(child.get(), out);
}
}  // namespace

void ObjectFSM::Reflect(engine::Reflector<ObjectFSM>& r) {
    r.Field("startState", &ObjectFSM::startState)
        .Field("owner", &ObjectFSM::owner)
        .MethodFn<std::string>(
            "SetStateByType",
            [](ObjectFSM& fsm, const std::string& name) { fsm.SetStateByType(name); })
        .MethodFn<std::string>(
            "SetStateByName",
            [](ObjectFSM& fsm, const std::string& name) { fsm.SetStateByName(name); })
        .MethodFn("ClearState", [](ObjectFSM& fsm) { fsm.ClearState(); })
        .MethodFn("Restart", [](ObjectFSM& fsm) { fsm.Restart(); });
}

// Entered at 12.5 and asked at 15.0, this gives 2.5. Before the first entry enterTime_ is 0, so
// the result is the time since start-up.
double ObjectFSM::stateTime() const {
    return engine::Time::realtimeSinceStartup() - enterTime_;
}

// Walks the children afresh on each call, so it also sees states added after creation, which
// allStates may lack.
std::vector<ObjectFSMState*> ObjectFSM::OwnStates() const {
    std::vector<ObjectFSMState*> out;
    for (auto& child : gameObject()->children()) CollectStates(child.get(), out);
    return out;
}

void ObjectFSM::Awake() {
    // A state on the machine's own object would switch the machine itself off with every
    // exit: refuse it.
    for (auto* s : gameObject()->GetComponents<ObjectFSMState>())
        engine::Log::Error("ObjectFSM '" + gameObject()->path() + "': the state " +
                           s->classInfo().name +
                           " sits on the machine's own object; states belong on child objects, "
                           "so it is left out");
    // The wake loop runs over this local list because a callback may ask for a state by class and
    // so make allStates grow meanwhile.
    std::vector<ObjectFSMState*> found = OwnStates();
    for (auto* s : found) allStates.emplace_back(s);
    // Activating each state once lets it do its on-creation work now, and leaves every
    // state inactive until it is entered.
    for (auto* s : found) {
        // Waking runs callbacks that may destroy this very state; the Ref then tests false and s
        // is not touched again.
        engine::Ref<ObjectFSMState> alive(s);
        WakeState(s);
        if (alive) s->gameObject()->SetActive(false);
    }
}

// Example: group G is switched off and holds state S. G is switched on and remembered; if S comes
// up with it, S is skipped, otherwise S is switched on itself. G goes off again at the end, while
// S is left to Awake to switch off.
void ObjectFSM::WakeState(ObjectFSMState* state) {
    // The chain from the machine's child down to the state's object, outermost first.
    std::vector<engine::GameObject*> chain;
    for (engine::GameObject* o = state->gameObject(); o && o != gameObject(); o = o->parent())
        chain.insert(chain.begin(), o);
    // While the machine's object is being activated its children are not yet: an own flag
    // already set must be cleared first for the activation to run. A grouping object that is
    // switched off in data is switched on only for the wake and off again after it.
    std::vector<engine::Ref<engine::GameObject>> switchedOn;
    for (engine::GameObject* o : chain) {
        if (o->activeInHierarchy()) continue;
        if (o->activeSelf()) {
            o->SetActive(false);
        } else if (o != state->gameObject()) {
            switchedOn.emplace_back(o);
        }
        o->SetActive(true);
        if (!o->activeInHierarchy()) break;  // a callback switched it off again
    }
    // Undone innermost first, also after the early break; a group destroyed by a callback is
    // passed over.
    for (auto it = switchedOn.rbegin(); it != switchedOn.rend(); ++it)
        if (*it) (*it)->SetActive(false);
}

// A state entered earlier, for instance by a SetState component, is kept in preference to
// startState.
void ObjectFSM::Start() {
    if (startState && !currentState_) SetState(startState.get());
}

// When quitting, the exit is skipped, as it would raise designer events and reach for the input
// manager during shutdown.
void ObjectFSM::OnDestroy() {
    if (!Game::isQuitting()) ClearState();
}

// The old state exits while its object is still active and currentState() still names it. Only
// then is it switched off and replaced.
void ObjectFSM::SetState(ObjectFSMState* newState, const EnterCallback& onEnter) {
    if (ObjectFSMState* old = currentState_.get()) {
        old->OnExitState();
        old->gameObject()->SetActive(false);
    }
    currentState_ = newState;
    if (newState) {
        stateHistory.push_back(&newState->classInfo());
        // With the default maximum of 10, the eleventh entry makes the size 11 and the oldest
        // class is dropped.
        if (static_cast<int>(stateHistory.size()) > maxStateHistoryCount)
            stateHistory.erase(stateHistory.begin());
        enterTime_ = engine::Time::realtimeSinceStartup();
        // Time and machine are set before the activation, since callbacks run by it may already
        // read stateTime() or fsm.
        newState->fsm = this;
        newState->gameObject()->SetActive(true);
        newState->OnEnterState();
        if (onEnter) onEnter(newState);
    }
    // Reads currentState_, not newState: if entering A itself switches to B, the inner and the
    // outer call both report B.
    OnStateChanged.Raise(currentState_.get());
}

// Compares ClassInfo addresses, which is why a subclass does not match. Destroyed states are
// passed over, and of several with the same class the first listed wins.
ObjectFSMState* ObjectFSM::FindState(const engine::ClassInfo& type) const {
    for (auto& s : allStates)
        if (s && &s->classInfo() == &type) return s.get();
    return nullptr;
}

ObjectFSMState* ObjectFSM::SetStateByType(const engine::ClassInfo& type,
                                          const EnterCallback& onEnter) {
    ObjectFSMState* state = FindState(type);
    if (!state) {
        // Both checks come before anything is created or exited, so a throw leaves the current
        // state in place. This one also justifies the static_cast below.
        if (!type.IsA(engine::TypeOf<ObjectFSMState>()))
            throw engine::Error("ObjectFSM '" + gameObject()->path() + "': " + type.name +
                                " is not a state class (an ObjectFSMState)");
        if (!type.create)
            throw engine::Error("ObjectFSM '" + gameObject()->path() + "': the state class " +
                                type.name + " cannot be made (it is abstract)");
        engine::GameObject* object =
            engine::GameObject::Create(kCreatedStatePrefix + type.name, transform());
        state = static_cast<ObjectFSMState*>(object->AddComponent(type));
        // Left inactive like the states found on creation; SetState switches it on. Being listed
        // in allStates, it is reused by the next request.
        object->SetActive(false);
        allStates.emplace_back(state);
    }
    SetState(state, onEnter);
    return state;
}

ObjectFSMState* ObjectFSM::SetStateByType(const std::string& typeName) {
    const engine::ClassInfo* type = engine::ClassRegistry::Find(typeName);
    if (!type)
        throw engine::Error("ObjectFSM '" + gameObject()->path() + "': no state class is named '" +
                            typeName + "'");
    return SetStateByType(*type);
}

ObjectFSMState* ObjectFSM::SetStateByName(const std::string& stateObjectName,
                                          const EnterCallback& onEnter) {
    for (auto* s : OwnStates()) {
        if (s->gameObject()->name == stateObjectName) {
            SetState(s, onEnter);
            return s;
        }
    }
    throw engine::Error("State '" + stateObjectName + "' not found");
}

// The history and the entry time are left alone, so stateTime() goes on counting from the last
// entry.
void ObjectFSM::ClearState() {
    ObjectFSMState* old = currentState_.get();
    if (!old) return;
    old->OnExitState();
    old->gameObject()->SetActive(false);
    currentState_ = nullptr;
}

void ObjectFSM::Restart() {
    // Passing an unset startState on to SetState would leave the machine without a state; here the
    // current one stays.
    if (!startState) {
        engine::Log::Error("ObjectFSM '" + gameObject()->path() +
                           "': Restart without a startState");
        return;
    }
    SetState(startState.get());
}

// Needs a current state; GetState returns before calling this when there is none.
void ObjectFSM::ThrowWrongState(const char* wanted) const {
    throw engine::Error("ObjectFSM '" + gameObject()->path() + "': the current state is " +
                        currentState_->classInfo().name + ", not " + wanted);
}

}  // namespace game
