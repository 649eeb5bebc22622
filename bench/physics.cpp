// Our physics step against bare Box2D stepping the same bodies and joints, and the queries
// of the grab search (see bench/README.md).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr int kLinks = 40;
constexpr float kLinkLength = 0.5f;
constexpr float kLinkHeight = 0.1f;
constexpr float kChainGap = 3.0f;  // chains hang apart and never touch
constexpr float kStep = 0.02f;

// A chain of kLinks hinged links between two fixed blocks, laid out straight at height y.
// The links never sleep, so every step does the full work.
struct OurChains {
    Runtime runtime;
    std::vector<Rigidbody2D*> middles;

    explicit OurChains(int chains) {
        for (int c = 0; c < chains; ++c) {
            float y = c * kChainGap;
            GameObject* root = GameObject::Create("chain");
            auto block = [&](float x) {
                GameObject* go = GameObject::Create("block", root->transform());
                go->transform()->SetLocalPosition({x, y, 0});
                auto* rb = go->AddComponent<Rigidbody2D>();
                rb->SetBodyType(RigidbodyType2D::Static);
                go->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
                return rb;
            };
            Rigidbody2D* previous = block(0);
            for (int i = 0; i < kLinks; ++i) {
                GameObject* go = GameObject::Create("link", root->transform());
                go->transform()->SetLocalPosition({(i + 0.5f) * kLinkLength, y, 0});
                auto* rb = go->AddComponent<Rigidbody2D>();
                rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
                rb->SetUseAutoMass(true);  // density 1, as the bare links
                go->AddComponent<BoxCollider2D>()->SetSize({kLinkLength, kLinkHeight});
                auto* hinge = go->AddComponent<HingeJoint2D>();
                hinge->SetAnchor({-kLinkLength / 2, 0});
                hinge->SetConnectedBody(previous);
                if (i == kLinks / 2) middles.push_back(rb);
                previous = rb;
            }
            Rigidbody2D* end = block(kLinks * kLinkLength);
            auto* hinge = end->gameObject()->AddComponent<HingeJoint2D>();
            hinge->SetConnectedBody(previous);
        }
    }
    PhysicsWorld2D& world() { return PhysicsWorld2D::Get(); }
};

// The same chains made on a Box2D world directly, in the same order.
struct BareChains {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> middles;

    explicit BareChains(int chains) {
        b2BodyDef groundDef;
        world.CreateBody(&groundDef);  // the ground body our world keeps for world anchors
        for (int c = 0; c < chains; ++c) {
            float y = c * kChainGap;
            auto body = [&](float x, b2BodyType type, float hx, float hy) {
                b2BodyDef def;
                def.type = type;
                def.position.Set(x, y);
                def.allowSleep = type != b2_dynamicBody;
                def.angularDamping = 0.05f;  // the default of our bodies
                b2Body* b = world.CreateBody(&def);
                // The corners in the order our box collider gives them.
                b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
                b2PolygonShape box;
                box.Set(corners, 4);
                b2FixtureDef fd;
                fd.shape = &box;
                fd.density = 1;
                fd.friction = 0.4f;
                b->CreateFixture(&fd);
                return b;
            };
            auto hinge = [&](b2Body* a, b2Body* b, b2Vec2 anchor) {
                b2RevoluteJointDef def;
                def.Initialize(a, b, anchor);
                world.CreateJoint(&def);
            };
            b2Body* previous = body(0, b2_staticBody, 0.1f, 0.1f);
            for (int i = 0; i < kLinks; ++i) {
                float x = (i + 0.5f) * kLinkLength;
                b2Body* link = body(x, b2_dynamicBody, kLinkLength / 2, kLinkHeight / 2);
                hinge(link, previous, b2Vec2(x - kLinkLength / 2, y));
                if (i == kLinks / 2) middles.push_back(link);
                previous = link;
            }
            b2Body* end = body(kLinks * kLinkLength, b2_staticBody, 0.1f, 0.1f);
            hinge(end, previous, b2Vec2(kLinks * kLinkLength, y));
        }
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Both worlds step in turn, each timed on its own, so that the ratio comes from one run
// on the same machine state.
void BM_ChainStep(benchmark::State& state) {
    const int chains = static_cast<int>(state.range(0));
    OurChains ours(chains);
    BareChains bare(chains);
    PhysicsWorld2D& world = ours.world();
    double oursTime = 0, bareTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.OnFixedStep(kStep);
        auto t1 = std::chrono::steady_clock::now();
        bare.world.Step(kStep, PhysicsWorld2D::kVelocityIterations,
                        PhysicsWorld2D::kPositionIterations);
        auto t2 = std::chrono::steady_clock::now();
        oursTime += Seconds(t1 - t0);
        bareTime += Seconds(t2 - t1);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["box2d_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = oursTime / bareTime;
    // The same bodies, the same joints, the same steps: the two worlds should agree.
    float drift = 0;
    for (int c = 0; c < chains; ++c) {
        Vec2 a = ours.middles[c]->position();
        b2Vec2 b = bare.middles[c]->GetPosition();
        drift = std::max(drift, std::hypot(a.x - b.x, a.y - b.y));
    }
    state.counters["drift"] = drift;
}
BENCHMARK(BM_ChainStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// The grab's point query into its fixed 32-entry buffer, over the 20 chains: on a link
// and in empty space between the chains.
void BM_PointQuery(benchmark::State& state, bool onLink) {
    OurChains ours(20);
    PhysicsWorld2D& world = ours.world();
    for (int i = 0; i < 50; ++i) world.OnFixedStep(kStep);
    Vec2 p = onLink ? ours.middles[10]->position() : Vec2{5, 10 * kChainGap + 1.4f};
    static std::array<Collider2D*, Physics2D::kQueryBufferSize> results;
    int found = 0;
    for (auto _ : state) {
        found = Physics2D::OverlapPointNonAlloc(p, results);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK_CAPTURE(BM_PointQuery, on_link, true)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_PointQuery, empty_space, false)->Unit(benchmark::kNanosecond);

// The grab search when the point misses: the point, then circles of 0.02 to 0.10.
void BM_GrabSearchMiss(benchmark::State& state) {
    OurChains ours(20);
    PhysicsWorld2D& world = ours.world();
    for (int i = 0; i < 50; ++i) world.OnFixedStep(kStep);
    Vec2 p{5, 10 * kChainGap + 1.4f};
    static std::array<Collider2D*, Physics2D::kQueryBufferSize> results;
    for (auto _ : state) {
        int n = Physics2D::OverlapPointNonAlloc(p, results);
        for (int k = 0; k <= 4 && n == 0; ++k)
            n = Physics2D::OverlapCircleNonAlloc(p, 0.02f + 0.08f * k / 4, results);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_GrabSearchMiss)->Unit(benchmark::kNanosecond);

}  // namespace
