// The state machine: creation, switching by reference, class, class name and object name,
// entry and exit work with their designer events, history, and the two data errors.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/core/ObjectFSMStateOf.h"
#include "game/core/SetState.h"
#include "game/input/InputManager.h"
#include "support/EngineTest.h"

using namespace engine;
using game::ObjectFSM;
using game::ObjectFSMState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Null while no ObjectFSMTest is alive, in which case Note drops the line. The fixture's
// destructor clears it before the journal vector dies, so a state torn down later cannot write
// into freed memory.
std::vector<std::string>* gJournal = nullptr;
void Note(const std::string& line) {
    if (gJournal) gJournal->push_back(line);
}

// A state that writes down its lifecycle and its entries and exits.
class JournalState : public ObjectFSMState {
    ENGINE_CLASS(JournalState, ObjectFSMState)
public:
    void Awake() override { Note(gameObject()->name + " awake"); }
    void OnEnable() override { Note(gameObject()->name + " enable"); }
    void OnDisable() override { Note(gameObject()->name + " disable"); }
    void OnEnterState() override {
        // Noted before the base call, which raises onInit and onEnter, so the journal shows
        // "enter" ahead of the designer events; OnExitState does the same with onExit.
        Note(gameObject()->name + " enter");
        ObjectFSMState::OnEnterState();
    }
    void OnExitState() override {
        Note(gameObject()->name + " exit");
        ObjectFSMState::OnExitState();
    }
};

// Made on demand by class name.
class SpineTestMenuState : public JournalState {
    // Adds nothing to its base, but is a class of its own, which the history, FindState and lookup
    // by name tell apart from JournalState.
    ENGINE_CLASS(SpineTestMenuState, JournalState)
};

// Works on the Score its machine's object carries.
class Score : public Component {
    ENGINE_CLASS(Score, Component)
public:
    int points = 0;
};
class ScoringState : public game::ObjectFSMStateOf<Score> {
    ENGINE_CLASS(ScoringState, game::ObjectFSMStateOf<Score>)
public:
    // Awake runs while the machine is being created, before any entry, so keeping the target here
    // shows that it can be reached that early.
    void Awake() override { awakeTarget = target(); }
    void OnEnterState() override {
        target()->points += 1;
        ObjectFSMStateOf::OnEnterState();
    }
    Score* awakeTarget = nullptr;
};

}  // namespace

// Registered classes can be found by name, which SetStateByType("SpineTestMenuState") relies on;
// ScoringState is only added by type.
ENGINE_REGISTER(JournalState)
ENGINE_REGISTER(SpineTestMenuState)

namespace {

// MakeMachine builds a machine whose states, designer events and change reports all write to one
// journal, so a test can check the exact order across them. Tests clear the journal after set-up
// to look at a single switch.
class ObjectFSMTest : public EngineTest {
protected:
    ObjectFSMTest() { gJournal = &journal; }
    ~ObjectFSMTest() override { gJournal = nullptr; }

    // A machine object with one JournalState child per name; the machine is added last,
    // as loading a scene wakes it after its children exist.
    ObjectFSM* MakeMachine(const std::vector<std::string>& names) {
        GameObject* root = GameObject::Create("Machine");
        // Inactive while it is built, so nothing wakes until SetActive(true) below; by then the
        // children, the listeners and the machine are in place and the creation is journalled as a
        // whole.
        root->SetActive(false);
        for (auto& n : names) {
            auto* child = GameObject::Create(n, root->transform());
            states.push_back(child->AddComponent<JournalState>());
            // The name is captured by copy, since the listener is called long after the loop
            // variable is gone.
            child->GetComponent<JournalState>()->onInit.AddListener([n] { Note(n + " onInit"); });
            child->GetComponent<JournalState>()->onEnter.AddListener([n] { Note(n + " onEnter"); });
            child->GetComponent<JournalState>()->onExit.AddListener([n] { Note(n + " onExit"); });
        }
        fsm = root->AddComponent<ObjectFSM>();
        fsm->OnStateChanged.Add([](ObjectFSMState* s) {
            Note(std::string("changed to ") + (s ? s->gameObject()->name : "none"));
        });
        root->SetActive(true);
        return fsm;
    }

    std::vector<std::string> journal;
    // Grows with each MakeMachine call and is not emptied, so after a second call the new states
    // are at the end.
    std::vector<JournalState*> states;
    ObjectFSM* fsm = nullptr;
};

TEST_F(ObjectFSMTest, CreationWakesEveryStateOnceAndLeavesThemAllInactive) {
    MakeMachine({"A", "B"});
    // Each state is woken and switched off again before the next one is touched, in child order.
    EXPECT_THAT(journal, ElementsAre("A awake", "A enable", "A disable", "B awake", "B enable",
                                     "B disable"));
    EXPECT_EQ(fsm->allStates.size(), 2u);
    EXPECT_FALSE(states[0]->gameObject()->activeSelf());
    EXPECT_FALSE(states[1]->gameObject()->activeSelf());
    runtime.StepFrames(3);
    EXPECT_EQ(fsm->currentState(), nullptr) << "no start state: no state until switched";
}

TEST_F(ObjectFSMTest, AStateOnTheMachinesOwnObjectIsRefusedWithAnError) {
    GameObject* root = GameObject::Create("Machine");
    root->AddComponent<JournalState>();
    auto* machine = root->AddComponent<ObjectFSM>();
    // A state's object is switched off after its wake. Were this state accepted, the machine would
    // switch off its own object, hence the check that root stays active.
    EXPECT_TRUE(machine->allStates.empty());
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Machine': the state JournalState sits on the machine's own object"));
}

TEST_F(ObjectFSMTest, TheStartStateIsEnteredBeforeTheFirstFrame) {
    GameObject* root = GameObject::Create("Machine");
    root->SetActive(false);
    auto* state = GameObject::Create("Intro", root->transform())->AddComponent<JournalState>();
    auto* machine = root->AddComponent<ObjectFSM>();
    machine->startState = state;
    root->SetActive(true);
    // Waking the machine does not enter the start state; that happens once the next frame runs.
    EXPECT_EQ(machine->currentState(), nullptr);
    runtime.StepFrame();
    EXPECT_EQ(machine->currentState(), state);
    EXPECT_TRUE(state->gameObject()->activeSelf());
}

TEST_F(ObjectFSMTest, ASwitchExitsTheOldStateThenEntersTheNewOneAndReportsIt) {
    MakeMachine({"A", "B"});
    fsm->SetState(states[0]);
    journal.clear();
    ObjectFSMState* called = nullptr;
    fsm->SetState(states[1], [&](ObjectFSMState* s) {
        called = s;
        Note("callback");
    });
    // A is left and its object off before B's object goes on. B's onInit comes before onEnter, and
    // the callback passed to SetState runs before OnStateChanged is raised.
    EXPECT_THAT(journal, ElementsAre("A exit", "A onExit", "A disable", "B enable", "B enter",
                                     "B onInit", "B onEnter", "callback", "changed to B"));
    EXPECT_EQ(called, states[1]);
    EXPECT_EQ(states[1]->fsm.get(), fsm);
    EXPECT_TRUE(states[1]->initialized);
    EXPECT_FALSE(states[0]->gameObject()->activeSelf());
}

// The level menu pauses at time scale 0; the state's age goes on in real time.
TEST_F(ObjectFSMTest, StateTimeAdvancesInRealTimeAlsoAtTimeScaleZero) {
    MakeMachine({"A"});
    runtime.StepFrame();
    fsm->SetState(states[0]);
    Time::SetTimeScale(0);
    double gameTime = Time::time();
    runtime.StepFrames(30);
    // 30 frames of 1/60 s make 0.5 s of real time, though game time gained nothing.
    EXPECT_NEAR(fsm->stateTime(), 0.5, 1e-4);
    EXPECT_EQ(Time::time(), gameTime) << "game time stood still";
    Time::SetTimeScale(1);
}

TEST_F(ObjectFSMTest, OnInitIsRaisedOnTheFirstEntryOnly) {
    MakeMachine({"A", "B"});
    fsm->SetState(states[0]);
    fsm->SetState(states[1]);
    journal.clear();
    fsm->SetState(states[0]);
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("A onInit")));
    EXPECT_THAT(journal, ::testing::Contains("A onEnter"));
}

TEST_F(ObjectFSMTest, SwitchingToTheCurrentStateExitsAndEntersItAgain) {
    MakeMachine({"A"});
    fsm->SetState(states[0]);
    journal.clear();
    fsm->SetState(states[0]);
    // The re-entry switches the object off and on like any other switch, but onInit is missing, as
    // A was initialised on its first entry. The same class is entered in the history twice.
    EXPECT_THAT(journal, ElementsAre("A exit", "A onExit", "A disable", "A enable", "A enter",
                                     "A onEnter", "changed to A"));
    EXPECT_EQ(fsm->stateHistory.size(), 2u);
}

TEST_F(ObjectFSMTest, SwitchingToNoStateExitsAndReportsNullWithoutAHistoryEntry) {
    MakeMachine({"A"});
    fsm->SetState(states[0]);
    journal.clear();
    fsm->SetState(nullptr);
    // The change is still reported, with null, which is what sets this apart from ClearState; the
    // history keeps the one entry for A.
    EXPECT_THAT(journal, ElementsAre("A exit", "A onExit", "A disable", "changed to none"));
    EXPECT_EQ(fsm->currentState(), nullptr);
    EXPECT_EQ(fsm->stateHistory.size(), 1u);
}

TEST_F(ObjectFSMTest, ClearStateExitsWithoutReportingAChange) {
    MakeMachine({"A"});
    fsm->SetState(states[0]);
    journal.clear();
    fsm->ClearState();
    EXPECT_THAT(journal, ElementsAre("A exit", "A onExit", "A disable"));
    EXPECT_EQ(fsm->currentState(), nullptr);
}

TEST_F(ObjectFSMTest, TheHistoryKeepsTheClassesOfTheLastTenEntries) {
    MakeMachine({"A"});
    auto* menu = fsm->SetStateByType<SpineTestMenuState>();
    // One menu entry and ten of A make eleven, so the oldest, the menu's, is dropped; the next
    // menu entry pushes out one of A in turn.
    for (int i = 0; i < 10; ++i) fsm->SetState(states[0]);
    ASSERT_EQ(fsm->stateHistory.size(), 10u);
    for (auto* c : fsm->stateHistory)
        EXPECT_EQ(c, &TypeOf<JournalState>()) << "the menu entry fell out";
    fsm->SetState(menu);
    EXPECT_EQ(fsm->stateHistory.back(), &TypeOf<SpineTestMenuState>());
    EXPECT_EQ(fsm->stateHistory.size(), 10u);
}

TEST_F(ObjectFSMTest, SetStateByTypeNameMakesExactlyOneChildForTheClassAndReusesIt) {
    MakeMachine({"A"});
    int childrenBefore = fsm->transform()->childCount();
    ObjectFSMState* first = fsm->SetStateByType("SpineTestMenuState");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "State: SpineTestMenuState");
    EXPECT_EQ(first->transform()->parent(), fsm->transform());
    EXPECT_THAT(journal, ::testing::IsSupersetOf({"State: SpineTestMenuState awake",
                                                  "State: SpineTestMenuState enter"}));
    fsm->SetState(states[0]);
    EXPECT_EQ(fsm->SetStateByType("SpineTestMenuState"), first);
    EXPECT_EQ(fsm->transform()->childCount(), childrenBefore + 1);
    EXPECT_EQ(fsm->FindState(TypeOf<SpineTestMenuState>()), first);
}

TEST_F(ObjectFSMTest, ASubclassDoesNotCountAsItsBaseClass) {
    MakeMachine({});
    auto* menu = fsm->SetStateByType<SpineTestMenuState>();
    // FindState compares exact classes: the menu state is a JournalState by inheritance, yet is
    // not returned, and asking for JournalState makes a second state.
    EXPECT_EQ(fsm->FindState<JournalState>(), nullptr);
    auto* base = fsm->SetStateByType<JournalState>();
    EXPECT_NE(static_cast<ObjectFSMState*>(base), static_cast<ObjectFSMState*>(menu));
    EXPECT_EQ(fsm->allStates.size(), 2u);
}

TEST_F(ObjectFSMTest, UnknownNamesAreErrorsAndTheCurrentStateStays) {
    MakeMachine({"A"});
    fsm->SetState(states[0]);
    journal.clear();
    try {
        fsm->SetStateByName("Nowhere");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "State 'Nowhere' not found");
    }
    try {
        fsm->SetStateByType("NoSuchStateClass");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("no state class is named 'NoSuchStateClass'"));
    }
    EXPECT_THROW(fsm->SetStateByType("Game"), Error) << "a class, but no state";
    EXPECT_EQ(fsm->currentState(), states[0]);
    // The target is looked up before the current state is left, so a failed lookup leaves the
    // machine as it was.
    EXPECT_TRUE(journal.empty()) << "nothing was exited";
}

TEST_F(ObjectFSMTest, SetStateByNameFindsInactiveStatesByTheirObjectsName) {
    MakeMachine({"A", "B"});
    EXPECT_EQ(fsm->SetStateByName("B"), states[1]);
    EXPECT_TRUE(states[1]->gameObject()->activeSelf());
}

TEST_F(ObjectFSMTest, GetStateOfAnotherClassIsAnError) {
    MakeMachine({"A"});
    // With no current state the result is null rather than an error. Otherwise subclasses are
    // accepted, unlike in FindState, and a current state of another class throws.
    EXPECT_EQ(fsm->GetState<JournalState>(), nullptr);
    fsm->SetStateByType<SpineTestMenuState>();
    EXPECT_NE(fsm->GetState<JournalState>(), nullptr) << "a subclass is one";
    fsm->SetState(states[0]);
    EXPECT_THROW(fsm->GetState<SpineTestMenuState>(), Error);
}

TEST_F(ObjectFSMTest, ANestedMachineKeepsItsOwnStates) {
    GameObject* root = GameObject::Create("Outer");
    root->SetActive(false);
    GameObject* level = GameObject::Create("Level", root->transform());
    auto* levelState = level->AddComponent<JournalState>();
    // Script lies below the outer machine's Level and carries a machine itself, so the outer
    // search has to stop there: Walk belongs to the inner machine, though it is a descendant of
    // both.
    auto* script = GameObject::Create("Script", level->transform());
    auto* inner = GameObject::Create("Walk", script->transform())->AddComponent<JournalState>();
    auto* innerFsm = script->AddComponent<ObjectFSM>();
    auto* outer = root->AddComponent<ObjectFSM>();
    root->SetActive(true);
    ASSERT_EQ(outer->allStates.size(), 1u);
    EXPECT_EQ(outer->allStates[0].get(), levelState);
    outer->SetState(levelState);
    EXPECT_THROW(outer->SetStateByName("Walk"), Error);
    ASSERT_EQ(innerFsm->allStates.size(), 1u);
    EXPECT_EQ(innerFsm->allStates[0].get(), inner);
}

TEST_F(ObjectFSMTest, DestroyingTheMachineExitsItsStateExceptWhileTheApplicationQuits) {
    MakeMachine({"A"});
    fsm->SetState(states[0]);
    journal.clear();
    DestroyImmediate(fsm->gameObject());
    EXPECT_THAT(journal, ::testing::Contains("A exit"));

    MakeMachine({"B"});
    // states[0] belongs to the machine destroyed above, so the new state is taken from the end.
    fsm->SetState(states.back());
    journal.clear();
    // Shutdown takes the object away too, but with the application quitting the exit work is
    // skipped while OnDisable still comes.
    runtime.Shutdown();
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("B exit")));
    EXPECT_THAT(journal, ::testing::Contains("B disable")) << "the object still goes away";
}

TEST_F(ObjectFSMTest, LeavingAStateReleasesEveryTouch) {
    GameObject* global = GameObject::Create("Global");
    auto* input = global->AddComponent<game::InputManager>();
    // Added after InputManager: the object is active, so Game wakes at once, and the input manager
    // it publishes is already there.
    global->AddComponent<game::Game>();
    ASSERT_EQ(game::Game::input(), input);
    MakeMachine({"A", "B"});
    fsm->SetState(states[0]);
    ScriptedInput scripted;
    scripted.TouchDown(0, {10, 10});
    runtime.StepFrame();
    ASSERT_FALSE(input->GetTouchReference(0)->ignoreInput);
    // The finger is still down here, so the flag comes from leaving A, not from the touch ending.
    fsm->SetState(states[1]);
    EXPECT_TRUE(input->GetTouchReference(0)->ignoreInput);
}

TEST_F(ObjectFSMTest, TypedStatesReachTheComponentOnTheirMachinesObject) {
    GameObject* root = GameObject::Create("Chain");
    root->SetActive(false);
    auto* score = root->AddComponent<Score>();
    auto* state = GameObject::Create("Scoring", root->transform())->AddComponent<ScoringState>();
    root->AddComponent<ObjectFSM>();
    root->SetActive(true);
    EXPECT_EQ(state->awakeTarget, score) << "found through the parent before any entry";
    root->GetComponent<ObjectFSM>()->SetState(state);
    EXPECT_EQ(score->points, 1);
}

TEST_F(ObjectFSMTest, SetStateSwitchesEachListedMachineByClassNameBeforeItsFirstFrame) {
    ObjectFSM* first = MakeMachine({"A"});
    ObjectFSM* second = MakeMachine({"B"});
    auto* setter = GameObject::Create("Setter")->AddComponent<game::SetState>();
    // The null in the middle is reported with its index, 1, and does not keep the machine after it
    // from being switched.
    setter->fsm = {first, nullptr, second};
    setter->stateName = "SpineTestMenuState";
    runtime.StepFrame();
    for (ObjectFSM* m : {first, second}) {
        ASSERT_NE(m->currentState(), nullptr);
        EXPECT_EQ(m->currentState()->gameObject()->name, "State: SpineTestMenuState");
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Setter': fsm[1] is not set"));
}

}  // namespace
