// The lifecycle order of components across creation, activation, disabling and destruction.
#include <gmock/gmock.h>
#include <algorithm>
#include <vector>
#include "Journal.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// On an active object Awake and OnEnable have already been logged under the default label "R" when
// the label is set. On an inactive one they are still to come and carry the new label, as in
// "C.Awake".
Recorder* AddRecorder(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
}

class LifecycleTest : public EngineTest {
protected:
    // The journal is static and outlives a test, so lines left by an earlier test must go first.
    LifecycleTest() { Journal::Clear(); }
};

TEST_F(LifecycleTest, AddComponentWakesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    // The label is set after AddComponent returns, so Awake and OnEnable carry the default.
    AddRecorder(go, "A");
    EXPECT_THAT(Journal::lines(), ElementsAre("R.Awake", "R.OnEnable"));
    Journal::Clear();
    runtime.StepFrame(0.01f);  // shorter than a fixed step: no FixedUpdate yet
    EXPECT_THAT(Journal::lines(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveChildWakesOnlyWhenActivatedAndThenStartsOnce) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    // The child has to be inactive before the recorder is added, or Awake and OnEnable would be
    // logged at once.
    child->SetActive(false);
    AddRecorder(child, "C");
    runtime.StepFrames(2, 0.01f);
    EXPECT_THAT(Journal::lines(), IsEmpty());

    child->SetActive(true);
    EXPECT_THAT(Journal::lines(), ElementsAre("C.Awake", "C.OnEnable"));
    Journal::Clear();
    // Start has not run yet, as no frame has passed since the activation. Going off and on again
    // neither loses nor doubles it: it comes once, in the next frame.
    child->SetActive(false);
    child->SetActive(true);
    runtime.StepFrame(0.01f);
    // Awake and Start happen once; OnDisable/OnEnable on every change.
    EXPECT_THAT(Journal::lines(),
                ElementsAre("C.OnDisable", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesEveryActiveComponentBelowIt) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    GameObject* grandchild = GameObject::Create("G", child->transform());
    AddRecorder(parent, "x")->label = "P";
    AddRecorder(grandchild, "x")->label = "G";
    auto* disabled = AddRecorder(child, "x");
    disabled->label = "C";
    // A component disabled by itself stays out of both journals below: it hears neither the
    // parent's deactivation nor its reactivation. The OnDisable from this very call is dropped by
    // the Clear that follows.
    disabled->SetEnabled(false);
    Journal::Clear();

    parent->SetActive(false);
    EXPECT_THAT(Journal::lines(), ElementsAre("P.OnDisable", "G.OnDisable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // activeSelf is the object's own flag, which a change to an ancestor leaves alone. That is how
    // the grandchild comes back when the parent does.
    EXPECT_TRUE(grandchild->activeSelf());

    Journal::Clear();
    parent->SetActive(true);
    EXPECT_THAT(Journal::lines(), ElementsAre("P.OnEnable", "G.OnEnable"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesButKeepsItsObjectActive) {
    GameObject* go = GameObject::Create("A");
    auto* r = AddRecorder(go, "A");
    runtime.StepFrame(0.01f);
    Journal::Clear();
    r->SetEnabled(false);
    runtime.StepFrame(0.01f);
    EXPECT_THAT(Journal::lines(), ElementsAre("A.OnDisable"));
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_FALSE(r->isActiveAndEnabled());
    Journal::Clear();
    r->SetEnabled(true);
    runtime.StepFrame(0.01f);
    // Start already ran in the first frame, so enabling again brings OnEnable and the updates but
    // no second Start.
    EXPECT_THAT(Journal::lines(), ElementsAre("A.OnEnable", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyInsideUpdateTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = GameObject::Create("V");
    auto* v = AddRecorder(victim, "V");
    v->label = "V";
    GameObject* killer = GameObject::Create("K");
    auto* k = AddRecorder(killer, "K");
    k->label = "K";
    // A Ref can be tested after the object is gone, while the raw pointer victim must not be used
    // once the frame has ended.
    Ref<GameObject> ref = victim;
    bool readableAfterDestroy = false;
    // The victim was created first, so its Update has already run when the killer's does. Destroy
    // only marks it: name can still be read on the line after the call.
    k->onUpdate = [&](Recorder&) {
        if (!ref) return;
        Destroy(ref.get());
        readableAfterDestroy = ref && ref->name == "V";
    };
    runtime.StepFrame(0.01f);
    EXPECT_TRUE(readableAfterDestroy);
    EXPECT_FALSE(ref) << "a destroyed object reads null after the end of the frame";
    // The victim still ran its LateUpdate in that frame, then went at the end.
    EXPECT_THAT(Journal::Only("V."), ElementsAre("V.Start", "V.Update", "V.LateUpdate",
                                                 "V.OnDisable", "V.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateEndsAtOnceAndOnlyAwokenComponentsHearOnDestroy) {
    GameObject* go = GameObject::Create("A");
    GameObject* sleeping = GameObject::Create("S", go->transform());
    sleeping->SetActive(false);
    AddRecorder(go, "x")->label = "A";
    AddRecorder(sleeping, "x")->label = "S";
    Journal::Clear();
    Ref<Recorder> a = go->GetComponent<Recorder>();
    // No frame is stepped here: both of A's closing calls are made inside DestroyImmediate. S was
    // inactive when its recorder was added, so it never woke and goes without a line.
    DestroyImmediate(go);
    EXPECT_FALSE(a);
    EXPECT_THAT(Journal::lines(), ElementsAre("A.OnDisable", "A.OnDestroy"));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsInTheNextFrame) {
    GameObject* go = GameObject::Create("A");
    auto* a = AddRecorder(go, "A");
    a->label = "A";
    Recorder* late = nullptr;
    a->onUpdate = [&](Recorder&) {
        // onUpdate runs in every frame, so without this guard each frame would add another
        // recorder.
        if (late) return;
        // Awake and OnEnable run inside this call, before the label is set, so they are logged as
        // "R." and do not show among the "B." lines.
        late = go->AddComponent<Recorder>();
        late->label = "B";
    };
    // Two frames of 0.005 s make 0.01 s, less than a fixed step of 0.02 s, so no FixedUpdate mixes
    // into the expected calls.
    runtime.StepFrame(0.005f);
    EXPECT_THAT(Journal::Only("B."), IsEmpty()) << "no LateUpdate before Start";
    runtime.StepFrame(0.005f);
    EXPECT_THAT(Journal::Only("B."), ElementsAre("B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(LifecycleTest, FixedUpdateRunsOncePerFixedStepOfScaledTime) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A")->label = "A";
    runtime.StepFrames(3, 1.0f / 60.0f);  // 0.05 s: two steps of 0.02 s
    EXPECT_EQ(Journal::Only("A.FixedUpdate").size(), 2u);
    // The first frames leave 0.05 - 2 * 0.02 = 0.01 s towards the next step. At scale 0 nothing is
    // added to it, so the count stays at 2, while Update goes on to 3 + 10 = 13.
    Time::SetTimeScale(0);
    runtime.StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(Journal::Only("A.FixedUpdate").size(), 2u);
    EXPECT_EQ(Journal::Only("A.Update").size(), 13u) << "Update still runs at time scale 0";
}

// Six frames of 1/300 s add up to 0.02 s in floating point only within rounding: they must
// still make exactly one fixed step, in the frame that completes it.
TEST_F(LifecycleTest, FramesOfAThreeHundredthOfASecondSumToOneFixedStep) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A")->label = "A";
    std::vector<size_t> stepsAfterFrame;
    for (int frame = 0; frame < 12; ++frame) {
        runtime.StepFrame(1.0f / 300.0f);
        stepsAfterFrame.push_back(Journal::Only("A.FixedUpdate").size());
    }
    // Frame 6 completes 0.02 s and frame 12 completes 0.04 s. A sum that fell short by rounding
    // would delay the step by a frame and show 0 in the sixth place.
    EXPECT_THAT(stepsAfterFrame, ElementsAre(0u, 0u, 0u, 0u, 0u, 1u, 1u, 1u, 1u, 1u, 1u, 2u));
}

// A component made during an Update whose frame goes on into a fixed step in the next
// frame: its Start comes before that first FixedUpdate.
TEST_F(LifecycleTest, StartComesBeforeTheFirstFixedUpdate) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A");
    Journal::Clear();
    // A frame of 0.05 s holds two fixed steps, so the recorder meets FixedUpdate in its very first
    // frame, before its first Update.
    runtime.StepFrame(0.05f);
    std::vector<std::string> calls = Journal::Only("A.");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "A.Start");
    EXPECT_EQ(calls[1], "A.FixedUpdate");

    GameObject* later = GameObject::Create("B");
    Recorder* made = nullptr;
    // Only made is captured, by reference, so that C is created once; the object to add it to
    // comes from the recorder passed in.
    AddRecorder(later, "B")->onUpdate = [&made](Recorder& self) {
        if (!made) {
            made = self.gameObject()->AddComponent<Recorder>();
            made->label = "C";
        }
    };
    Journal::Clear();
    // The short frame creates C during B's Update. The long one is C's first full frame and is
    // sure to contain a fixed step, which has to wait for C's Start.
    runtime.StepFrame(0.01f);
    runtime.StepFrame(0.05f);
    std::vector<std::string> c = Journal::Only("C.");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "C.Start");
    EXPECT_EQ(c[1], "C.FixedUpdate");
}

// Inherits the label and the logging of Recorder and differs only in its execution order, where a
// lower number is called earlier.
class OrderedEarly : public Recorder {
    ENGINE_CLASS(OrderedEarly, Recorder)
public:
    static void Reflect(engine::Reflector<OrderedEarly>& r) { r.ExecutionOrder(-100); }
};

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "x")->label = "first";
    // Added second but expected first; the two recorders without an order of their own keep the
    // order in which they were added.
    go->AddComponent<OrderedEarly>()->label = "early";
    AddRecorder(go, "x")->label = "third";
    Journal::Clear();
    runtime.StepFrame(0.01f);
    // Only the Update lines are compared. The dot in the suffix matters: "first.LateUpdate" ends
    // with "Update" but not with ".Update".
    std::vector<std::string> updates;
    for (auto& l : Journal::lines())
        if (l.ends_with(".Update")) updates.push_back(l);
    EXPECT_THAT(updates, ElementsAre("early.Update", "first.Update", "third.Update"));
}

class Thrower : public Component {
    ENGINE_CLASS(Thrower, Component)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("Bad");
    go->AddComponent<Thrower>();
    // Created after "Bad", so its Update comes after the throw in the same frame and shows that
    // the loop went on.
    AddRecorder(GameObject::Create("Good"), "x")->label = "G";
    runtime.StepFrame(0.01f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    // The log entry names both the object and the component type, so the failing callback can be
    // found.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad' (Thrower)"));
    EXPECT_THAT(Journal::Only("G.Update"), ElementsAre("G.Update"));
}

TEST_F(LifecycleTest, ReferencesReadNullOnceTheirObjectIsGone) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> obj = go;
    Ref<Transform> tr = go->transform();
    auto* r = AddRecorder(go, "A");
    Ref<Recorder> comp = r;
    // Destroying a component is also put off to the end of the frame, so comp still reads as set
    // until the step. Its object stays.
    Destroy(r);
    EXPECT_TRUE(comp);
    runtime.StepFrame(0.01f);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(obj);
    DestroyImmediate(go);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    // A new object may reuse the slot; the old reference must still read null.
    GameObject* other = GameObject::Create("B");
    EXPECT_FALSE(obj);
    EXPECT_EQ(Ref<GameObject>(other)->name, "B");
}

}  // namespace

namespace {
// The value shows which arguments the system was really built with.
struct Counter : engine::System {
    explicit Counter(int start = 0) : value(start) {}
    int value;
};

TEST_F(LifecycleTest, ASystemIsMadeOnceAndArgumentsForAnExistingOneAreRefused) {
    Counter& first = runtime.GetOrAddSystem<Counter>(5);
    EXPECT_EQ(&runtime.GetOrAddSystem<Counter>(), &first);
    EXPECT_EQ(first.value, 5);
    // The existing system was built with 5, so the 7 could not take effect; the call throws
    // instead of dropping it silently.
    EXPECT_THROW(runtime.GetOrAddSystem<Counter>(7), Error);
}

// Derives from Counter so that a lookup that accepted derived types would wrongly return it for
// Counter.
struct OtherCounter : Counter {};
struct NeverAdded : engine::System {};

TEST_F(LifecycleTest, SystemsAreFoundByTheirExactType) {
    OtherCounter& other = runtime.GetOrAddSystem<OtherCounter>();
    EXPECT_EQ(runtime.GetSystem<Counter>(), nullptr) << "a derived system is not its base";
    // With only the derived system present this must build a new Counter, not hand back other.
    Counter& counter = runtime.GetOrAddSystem<Counter>();
    EXPECT_EQ(runtime.GetSystem<Counter>(), &counter);
    EXPECT_EQ(runtime.GetSystem<OtherCounter>(), &other);
    // A const in the requested type does not count as a different type.
    EXPECT_EQ(runtime.GetSystem<const Counter>(), &counter);
    EXPECT_EQ(runtime.GetSystem<NeverAdded>(), nullptr);
    // The calls go in the order the systems were added.
    std::vector<engine::System*> order;
    runtime.ForEachSystem([&](engine::System& s) { order.push_back(&s); });
    ASSERT_GE(order.size(), 2u);
    // The runtime may hold further systems, so only the places of these two relative to each other
    // are compared.
    EXPECT_LT(std::find(order.begin(), order.end(), &other),
              std::find(order.begin(), order.end(), &counter));
}
}  // namespace
