// The baked man puppet in its own small scene (data/scenes/puppets.json), drawn by the real
// GLES3 renderer headless: beside the animated person standing side on, the puppet's
// animation spawns the limp puppet in the same posture; gravity fades in and it collapses
// onto the floor; finished, it blends back to the spawn posture and hands back to the
// animation. The pictures are left in the test output folder for a person to look at.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/puppets/FollowLegs.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetLegs.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kShotFrame = 1.0f / 60.0f;

// The ink of a band of screen columns: how many dark pixels and how high they reach.
struct Ink {
    int count = 0;
    int minY = kHeight, maxY = -1;  // screen rows from the bottom
    int height() const { return maxY >= minY ? maxY - minY : 0; }
};

Ink InkIn(const Image& image, int x0, int x1) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
            Color32 c = image.Pixel(x, y);
            if (c.r > 100 || c.g > 100 || c.b > 100) continue;
            const int sy = image.height() - 1 - y;
            if (sy < 38) continue;  // the floor line and below
            ++ink.count;
            ink.minY = std::min(ink.minY, sy);
            ink.maxY = std::max(ink.maxY, sy);
        }
    return ink;
}

class PuppetScreenshotTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    PuppetScreenshotTest() {
        Shader::ClearGlobals();
        ProjectSettings::Reload();
        RenderAssets::ClearCache();
        SceneManager::LoadScene("puppets");
    }
    ~PuppetScreenshotTest() override { Shader::ClearGlobals(); }

    Image Shoot(const std::string& name) {
        runtime.StepFrame(kShotFrame);
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("puppet_" + name + ".png")).string());
        return *image;
    }
    // Screen columns around a world x.
    static std::pair<int, int> Columns(float worldX) {
        const float x = Camera::main()->WorldToScreenPoint({worldX, 0, 0}).x;
        return {static_cast<int>(x) - 90, static_cast<int>(x) + 90};
    }
};

TEST_F(PuppetScreenshotTest, TheLimpManStandsAsThePersonDoesCollapsesAndComesBack) {
    runtime.StepFrame(kShotFrame);
    GameObject* man = FindRootObject("Puppet Man");
    ASSERT_NE(man, nullptr);
    auto* renderer = man->GetComponentInChildren<game::SpriteAnimationRenderer>();
    game::AnimationTemplateInstance* instance = renderer->activeTemplateInstance.get();
    ASSERT_NE(instance, nullptr) << "the puppet's animation spawns the puppet";
    auto* puppet = instance->GetComponent<game::PhysicalPuppet>();
    ASSERT_NE(puppet, nullptr);
    EXPECT_THAT(puppet->allRigidbodies, testing::SizeIs(10));
    EXPECT_THAT(instance->GetComponentsInChildren<HingeJoint2D>(), testing::SizeIs(9));
    // The puppet stands where the figure stood.
    EXPECT_NEAR(instance->transform()->position().x, 0.4f, 1e-4);
    EXPECT_NEAR(instance->transform()->position().y, -1.6f, 1e-4);

    const auto [p0, p1] = Columns(-2.6f);
    const auto [q0, q1] = Columns(0.4f);
    const Image standing = Shoot("standing");
    const Ink person = InkIn(standing, p0, p1);
    const Ink upright = InkIn(standing, q0, q1);
    // The same person: as tall, with about as much ink (a different boil, the same lines).
    EXPECT_GT(person.height(), 150);
    EXPECT_NEAR(upright.height(), person.height(), 6);
    EXPECT_NEAR(upright.minY, person.minY, 4);
    EXPECT_NEAR(static_cast<float>(upright.count), static_cast<float>(person.count),
                0.2f * static_cast<float>(person.count));

    runtime.StepSeconds(5, kShotFrame);
    const Image collapsed = Shoot("collapsed");
    const Ink heap = InkIn(collapsed, q0 - 60, q1 + 150);
    EXPECT_LT(heap.height(), person.height() * 0.6f) << "gravity folded the limp man up";
    EXPECT_GT(heap.count, person.count / 2) << "all of him is still on the screen";
    for (const auto& body : puppet->allRigidbodies)
        EXPECT_GT(body->position().y, -1.65f) << body->gameObject()->name << " is on the floor";

    bool called = false;
    puppet->FinishPhysics(0.5f, [&] { called = true; });
    runtime.StepSeconds(0.3f, kShotFrame);
    Shoot("rising");
    runtime.StepSeconds(0.5f, kShotFrame);
    EXPECT_TRUE(called);
    EXPECT_EQ(renderer->activeTemplateInstance.get(), nullptr) << "the animation went on";
    man->GetComponentInChildren<game::SpriteAnimationPlayer>()->Play("anim-side");
    const Image back = Shoot("back");
    const Ink again = InkIn(back, q0, q1);
    EXPECT_NEAR(again.height(), person.height(), 6);
    EXPECT_THAT(log.Messages(LogLevel::Error), testing::IsEmpty());
}

// The walker: a limp upper body on drawn legs. Pulled to the left by its chest, it steps
// back toward where it was spawned, its chest following the legs, and stands there.
TEST_F(PuppetScreenshotTest, TheWalkerStepsWhereItIsPulled) {
    game::PuppetLegs::startStepOffset = 2;
    FindRootObject("Puppet Man")->SetActive(false);
    GameObject* walker = FindRootObject("Puppet Walker");
    ASSERT_NE(walker, nullptr);
    walker->SetActive(true);
    runtime.StepFrame(kShotFrame);
    auto* renderer = walker->GetComponentInChildren<game::SpriteAnimationRenderer>();
    game::AnimationTemplateInstance* instance = renderer->activeTemplateInstance.get();
    ASSERT_NE(instance, nullptr);
    auto* legs = instance->GetComponentInChildren<game::PuppetLegs>();
    ASSERT_NE(legs, nullptr);
    auto* chest = instance->transform()->Find("body")->GetComponent<Rigidbody2D>();
    Transform* hips = instance->transform()->Find("hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->GetComponent<game::FollowLegs>()->chest.get(), chest);
    EXPECT_EQ(legs->currentStep, 2);
    // Two steps of 24 pixels to the right of the spawn spot.
    EXPECT_NEAR(instance->transform()->position().x, 2.2f + 2 * 24 / 80.0f, 1e-4);
    runtime.StepSeconds(2.5f, kShotFrame);
    const Image before = Shoot("walker_start");
    const float hipsBefore = hips->position().x;

    for (int i = 0; i < 60 * 3 && !legs->maxReached(); ++i) {
        chest->AddForce({-2500, 0});
        runtime.StepFrame(kShotFrame);
    }
    runtime.StepSeconds(1, kShotFrame);
    EXPECT_TRUE(legs->maxReached());
    EXPECT_EQ(legs->currentStep, 0);
    const Image after = Shoot("walker_stepped");
    // The hips came along with the legs, two steps to the left, and the chest hangs on them.
    EXPECT_NEAR(hips->position().x, hipsBefore - 2 * 24 / 80.0f, 1e-4);
    EXPECT_NEAR(chest->position().x, hips->position().x, 1.0f);
    const auto [w0, w1] = Columns(2.2f);
    const Ink standing = InkIn(after, w0, w1);
    EXPECT_GT(standing.height(), 120) << "he stands on his legs";
    game::PuppetLegs::ResetToDefaults();
    EXPECT_THAT(log.Messages(LogLevel::Error), testing::IsEmpty());
}

}  // namespace
