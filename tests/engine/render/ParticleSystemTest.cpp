// Particle systems: emission and simulation over frames, pause, the end of a one-shot
// system, and particles handed in by code drawn as they are.
#include <gtest/gtest.h>
#include <cmath>
#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using rendertest::ExpectNear;

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystemTest() { MakeCamera("Cam", {0, 0, -10}, 5); }
    ParticleSystem* MakeSystem() {
        auto* go = GameObject::Create("Sparks");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 10;
        ps->startLifetime = 1;
        ps->startSpeed = 2;
        ps->startSize = 0.2f;
        ps->startColor = {1, 0.5f, 0, 1};
        return ps;
    }
    static constexpr float kFrame = 1.0f / 60;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesFlyOutUntilTheirLifetimeEnds) {
    ParticleSystem* ps = MakeSystem();
    ps->gameObject()->SetActive(true);  // plays on activation
    EXPECT_TRUE(ps->isPlaying());
    runtime.StepFrames(30, kFrame);
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    runtime.StepFrames(90, kFrame);
    // After the first second as many die as are born: about one second's worth.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    for (const Particle& p : ps->particles()) {
        float age = p.startLifetime - p.remainingLifetime;
        EXPECT_GT(p.remainingLifetime, 0);
        EXPECT_NEAR(p.position.magnitude(), 2 * age, 0.05f);
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4);
        EXPECT_EQ(p.color, Color(1, 0.5f, 0, 1));
    }
    // Drawn as one quad each.
    const DrawItem& item = Draw().passes.at(0).items.at(0);
    EXPECT_EQ(item.kind, DrawKind::Particles);
    EXPECT_EQ(item.elementCount, static_cast<uint32_t>(ps->particleCount()));
}

TEST_F(ParticleSystemTest, PausedParticlesStayPutAndAreStillDrawn) {
    ParticleSystem* ps = MakeSystem();
    ps->gameObject()->SetActive(true);
    runtime.StepFrames(20, kFrame);
    std::vector<Particle> before;
    ASSERT_GT(ps->GetParticles(before), 0);
    ps->Pause();
    runtime.StepFrames(20, kFrame);
    EXPECT_TRUE(ps->isPaused());
    ASSERT_EQ(ps->particleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ps->particles()[i].position, before[i].position);
    EXPECT_EQ(Draw().passes.at(0).items.size(), 1u);
    ps->Play();
    runtime.StepFrames(1, kFrame);
    EXPECT_NE(ps->particles()[0].position, before[0].position);
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsAfterItsDurationAndItsParticlesRunOut) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->gravityModifier = 1;
    ps->startSpeed = 0;
    ps->gameObject()->SetActive(true);
    runtime.StepFrames(45, kFrame);
    EXPECT_FALSE(ps->isEmitting());
    int made = ps->particleCount();
    EXPECT_NEAR(made, 5, 1);
    // Falling from rest: each has gained 9.81 units per second for every second of its age.
    for (const Particle& p : ps->particles())
        EXPECT_NEAR(p.velocity.y, -9.81f * (p.startLifetime - p.remainingLifetime), 0.01f);
    runtime.StepFrames(60, kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(Draw().passes.at(0).items.empty());
}

TEST_F(ParticleSystemTest, ParticlesSetByCodeAreDrawnWhereAndAsTheySay) {
    ParticleSystem* ps = MakeSystem();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->gameObject()->SetActive(true);
    ps->Pause();
    ps->transform()->SetPosition({3, 0, 0});  // world particles ignore the object's place
    Particle a, b;
    a.position = {1, 1, 0};
    a.size = 0.5f;
    a.color = {0, 1, 0, 0.5f};
    b.position = {-2, 0, 0};
    b.size = 1;
    b.rotation = 90;
    std::vector<Particle> given{a, b};
    ps->SetParticles(given);
    runtime.StepFrames(5, kFrame);

    const RenderFrame& frame = Draw();
    const DrawItem& item = frame.passes.at(0).items.at(0);
    ASSERT_EQ(item.vertexCount, 8u);
    const Vertex* v = &frame.vertices[item.firstVertex];
    ExpectNear(v[0].position, {0.75f, 0.75f, 0});
    ExpectNear(v[2].position, {1.25f, 1.25f, 0});
    EXPECT_EQ(v[0].color, (Color32{0, 255, 0, 128}));
    // The turned square has its first corner (bottom-left) turned to the bottom-right.
    ExpectNear(v[4].position, {-1.5f, -0.5f, 0});

    // In local space the same particles move with the object.
    ps->simulationSpace = ParticleSimulationSpace::Local;
    const RenderFrame& local = Draw();
    ExpectNear(local.vertices[local.passes[0].items[0].firstVertex].position, {3.75f, 0.75f, 0});

    // No more than maxParticles are kept.
    ps->maxParticles = 1;
    ps->SetParticles(given);
    EXPECT_EQ(ps->particleCount(), 1);
}

}  // namespace
