// Pooling: growth on demand, last in first out, resets on return, the three reports, a
// second return of the same instance, and the plain instantiator beside it.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/util/BasicInstantiator.h"
#include "game/util/IPoolReturnHandler.h"
#include "game/util/ObjectInstantiator.h"
#include "game/util/ObjectPoolInstantiator.h"
#include "support/EngineTest.h"

using namespace engine;
using game::ObjectPoolInstantiator;

namespace {

// Forgets how often it was used when it goes back into the pool.
class Uses : public Component, public game::IPoolReturnHandler {
    ENGINE_CLASS(Uses, Component)
public:
    // Cleared by the reset, while awakes and resets keep counting, so a test can tell a reused
    // instance from a fresh copy.
    int uses = 0;
    int awakes = 0;
    int resets = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++uses; }
    void ResetForPooling() override {
        ++resets;
        uses = 0;
    }
};

// Writes down where its object stands, and under whom, when it is activated.
class WhereOnEnable : public Component {
    ENGINE_CLASS(WhereOnEnable, Component)
public:
    // Copied during OnEnable and not read afterwards: once Create has returned, an instance placed
    // too late would look the same as one placed in time.
    Vec3 position;
    Transform* parent = nullptr;
    float rotation = 0;
    void OnEnable() override {
        position = transform()->position();
        parent = transform()->parent();
        rotation = transform()->rotation();
    }
};

// Gives each test an empty pool over an inactive template. The member initializers run before the
// constructor body, so the container already exists when the template is put under it.
class ObjectPoolTest : public EngineTest {
protected:
    ObjectPoolTest() {
        GameObject* spark = GameObject::Create("Spark", container->transform());
        // Inactive before the component is added, so that Awake and OnEnable do not run on the
        // template, and its copies wait for their first hand-out.
        spark->SetActive(false);
        spark->AddComponent<Uses>();
        pool = ObjectPoolInstantiator(spark, container->transform(), "Spark instance");
    }
    GameObject* container = GameObject::Create("Pool");
    GameObject* user = GameObject::Create("User");
    ObjectPoolInstantiator pool;
};

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsOnDemandAndHandsOutTheLastReturnedFirst) {
    GameObject* a = pool.Create(user->transform(), {1, 2, 0}, 30);
    GameObject* b = pool.Create(user->transform(), {0, 0, 0}, 0);
    // A null parent puts the instance at the top level of the scene instead of under the
    // container.
    GameObject* c = pool.Create(nullptr, {0, 0, 0}, 0);
    EXPECT_EQ(a->name, "Spark instance 0");
    EXPECT_EQ(b->name, "Spark instance 1");
    EXPECT_EQ(c->name, "Spark instance 2");
    // The counter is the number of copies made so far and also the number in the next name: after
    // 0, 1 and 2 it stands at 3.
    EXPECT_EQ(pool.counter, 3);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), user->transform());
    EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(a->transform()->rotation(), 30);
    EXPECT_EQ(c->transform()->parent(), nullptr);
    // Returned in the order a, b, c, so c lies at the back of the pool and comes out first, then
    // b, with a left over.
    pool.Destroy(a);
    pool.Destroy(b);
    pool.Destroy(c);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform()->parent(), container->transform());
    EXPECT_EQ(pool.Create(nullptr, {}, 0), c) << "last in, first out";
    EXPECT_EQ(pool.Create(nullptr, {}, 0), b);
    EXPECT_EQ(pool.counter, 3) << "no copies while spares wait";
}

// A sound instance, say, starts playing in its activation: by then it must already be where
// it was asked for, under its new parent, the first time and when it comes back.
TEST_F(ObjectPoolTest, AHandedOutInstanceIsInPlaceAndUnderItsParentWhenItsActivationRuns) {
    // The template is the container's first child. It gets the component before the pool has made
    // a copy, so the copies carry it too.
    GameObject* spark = container->transform()->GetChild(0)->gameObject();
    spark->AddComponent<WhereOnEnable>();
    // A parent away from the origin tells world from local coordinates: (3,4,0) taken as local
    // would end up at (13,4,0).
    user->transform()->SetPosition({10, 0, 0});
    // The first pass makes a new copy, the second gets the one just returned, so both ways through
    // Create are checked.
    for (int use = 0; use < 2; ++use) {
        GameObject* obj = pool.Create(user->transform(), {3, 4, 0}, 90);
        auto* where = obj->GetComponent<WhereOnEnable>();
        EXPECT_EQ(where->position, Vec3(3, 4, 0)) << "use " << use;
        EXPECT_EQ(where->parent, user->transform()) << "use " << use;
        EXPECT_FLOAT_EQ(where->rotation, 90) << "use " << use;
        pool.Destroy(obj);
    }
}

TEST_F(ObjectPoolTest, AReturnedInstanceIsResetBeforeItIsHandedOutAgain) {
    // Makes the spare ahead of its use, so that a wake-up during pooling would show in the counts
    // below.
    pool.FillPool(1);
    GameObject* obj = pool.Create(nullptr, {}, 0);
    Uses* uses = obj->GetComponent<Uses>();
    EXPECT_EQ(uses->uses, 1);
    EXPECT_EQ(uses->awakes, 1) << "woken at its first activation, not when pooled";
    pool.Destroy(obj);
    EXPECT_EQ(uses->resets, 1);
    EXPECT_EQ(pool.Create(nullptr, {}, 0), obj);
    // Without the reset this would be 2: one use from each hand-out.
    EXPECT_EQ(uses->uses, 1) << "reset to 0, then one new use";
    EXPECT_EQ(uses->awakes, 1);
}

TEST_F(ObjectPoolTest, ASecondReturnOfTheSameInstanceIsHarmless) {
    GameObject* obj = pool.Create(nullptr, {}, 0);
    pool.Destroy(obj);
    pool.Destroy(obj);
    // Destruction may wait for the end of the frame, so a frame must pass before the checks can
    // tell that the second return did not queue one.
    runtime.StepFrame();
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ(pool.pool.size(), 1u);
    EXPECT_EQ(pool.pool[0].get(), obj) << "still pooled, not destroyed";
    EXPECT_EQ(obj->GetComponent<Uses>()->resets, 1) << "reset once";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Spark instance 0' is already back in the pool"));
    EXPECT_EQ(pool.Create(nullptr, {}, 0), obj);
    // Had the second return added another entry, this call would hand out obj again while its
    // first user still holds it.
    EXPECT_EQ(pool.Create(nullptr, {}, 0)->name, "Spark instance 1") << "no double hand-out";
}

TEST_F(ObjectPoolTest, ForeignAndMissingObjectsAreReportedAndForeignOnesDestroyed) {
    // Held by a Ref because it reads as null once the object is destroyed, where a raw pointer
    // would dangle.
    Ref<GameObject> stranger = GameObject::Create("Stranger");
    pool.Destroy(stranger.get());
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "'Stranger' was not created with pool, will destroy instead of return to pool."));
    runtime.StepFrame();
    EXPECT_FALSE(stranger);
    // The Ref is empty by now, so this return takes the path for a missing object. The expected
    // text must match the logged spelling letter for letter.
    pool.Destroy(stranger);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Can't deactivate obj 'null' beacuse it doesn't exist"));
}

TEST_F(ObjectPoolTest, DebugLogsEveryMovement) {
    pool.debug = true;
    GameObject* obj = pool.Create(nullptr, {}, 0);
    pool.Destroy(obj);
    // Create logs twice here because the pool was empty: once for the copy it had to add, once for
    // activating it.
    EXPECT_THAT(log.Messages(LogLevel::Info),
                ::testing::ElementsAre("Added object to pool: 'Spark instance 0'",
                                       "Activate pool obj 'Spark instance 0'",
                                       "Deactivate 'Spark instance 0' back to pool"));
}

TEST_F(ObjectPoolTest, InstancesDestroyedWhileTheyWaitedAreSkipped) {
    pool.FillPool(2);
    // The back entry, instance 1, is the one due out next. It has to be gone at once, within this
    // frame, so that Create meets a dead entry and falls through to instance 0.
    DestroyImmediate(pool.pool.back().get());
    GameObject* obj = pool.Create(nullptr, {}, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name, "Spark instance 0");
}

TEST_F(ObjectPoolTest, ThePoolComponentFillsItsPoolOrMakesPlainCopies) {
    GameObject* holder = GameObject::Create("Sparks");
    // Kept inactive until the template and the size are set, since the pool is filled by the time
    // the activation below returns.
    holder->SetActive(false);
    auto* inst = holder->AddComponent<game::ObjectInstantiator>();
    GameObject* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    inst->template_ = spark;
    inst->startPoolSize = 2;
    holder->SetActive(true);
    EXPECT_EQ(inst->objectPool().pool.size(), 2u);
    EXPECT_EQ(inst->transform()->GetChild(0)->gameObject()->name, "Sparks instance 0");
    GameObject* pooled = inst->Create(nullptr, {}, 0);
    EXPECT_EQ(pooled->name, "Sparks instance 1");
    // The switch is consulted on each Create, so it can be turned off after the pool has been
    // filled.
    inst->usePooling = false;
    GameObject* plain = inst->Create(user->transform(), {3, 0, 0}, 45);
    EXPECT_EQ(plain->name, "Instance 0");
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(plain->transform()->parent(), user->transform());
    EXPECT_EQ(plain->transform()->position(), Vec3(3, 0, 0));
    EXPECT_FLOAT_EQ(plain->transform()->rotation(), 45) << "the plain path keeps the rotation too";
    EXPECT_EQ(inst->basicInstantiator().objects.size(), 1u) << "Create records its copy";
    GameObject* elsewhere = inst->Create(nullptr, {}, 0);
    // Destroyed behind the instantiator's back, which leaves a dead entry in its list. The later
    // Destroy of the other copy has to clear out both.
    engine::Destroy(elsewhere);
    runtime.StepFrame();
    Ref<GameObject> gone = plain;
    inst->Destroy(plain);
    runtime.StepFrame();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(inst->basicInstantiator().objects.empty())
        << "its own copy and the one destroyed elsewhere are both gone from the list";
}

TEST_F(ObjectPoolTest, APoolWithoutATemplateSaysSo) {
    // Building a pool without a template is allowed; the error comes when Create needs something
    // to copy.
    ObjectPoolInstantiator empty({}, container->transform(), "Nothing");
    EXPECT_THROW(empty.Create(nullptr, {}, 0), Error);
}

}  // namespace
