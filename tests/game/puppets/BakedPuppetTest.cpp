// The baked man (templates/puppets/man.json) as the game spawns him, facing either way (a
// mirrored figure spawns its puppet mirrored): limp, he folds up on the floor without
// coming apart or sinking through it, and finished, every part is back exactly where it was.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "tests/game/puppets/PuppetFixture.h"

using namespace engine;
using puppettest::kFrame;
using puppettest::AngleGap;

namespace {

// Drops the puppet template onto a static-looking strip of floor, once per facing, and judges it
// by measurements instead of by exact positions while it is limp. Each pass runs in a fixed order:
// spawn, listen for the finish, simulate, check the heap, blend back, compare with the end pose,
// destroy. The passes share one runtime and one log, so each must clear away its objects before
// the next begins.
class BakedPuppetTest : public EngineTest {};

TEST_F(BakedPuppetTest, TheManFoldsUpOnTheFloorAndComesBackFacingEitherWay) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        auto* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.2f, 0});
        // The box is centred on its object: at y -0.2 and 0.4 high, its top lies at y 0, the level
        // the sinking check below measures from.
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 0.4f});
        GameObject* man = Instantiate(TemplateRef("templates/puppets/man.json"), nullptr);
        ASSERT_NE(man, nullptr);
        // Mirrored before the first frame is stepped, so the physics never runs on the unmirrored
        // figure.
        man->transform()->SetLocalScale({facing, 1, 1});
        auto* puppet = man->GetComponent<game::PhysicalPuppet>();
        ASSERT_NE(puppet, nullptr);
        ASSERT_THAT(puppet->allRigidbodies, testing::SizeIs(10));
        int finished = 0;
        man->GetComponent<game::AnimationTemplateInstance>()->onFinish.AddListener(
            [&] { ++finished; });
        const game::PuppetPose& end = *puppet->endPose;

        runtime.StepSeconds(5, kFrame);
        // Starts below any real height, so the first body replaces it.
        float top = -1e9f;
        for (const auto& body : puppet->allRigidbodies) {
            SCOPED_TRACE(body->gameObject()->name);
            EXPECT_GT(body->position().y, -0.05f) << "nothing sinks through the floor";
            EXPECT_LT(std::abs(body->position().x), 2.0f) << "nothing flies off";
            top = std::max(top, body->position().y);
        }
        EXPECT_LT(top, 1.0f) << "he folded up: standing, his head is at 2 units";
        // Every hinge holds its parts together and within its limits.
        for (HingeJoint2D* hinge : man->GetComponentsInChildren<HingeJoint2D>()) {
            SCOPED_TRACE(hinge->gameObject()->name);
            // Both anchors are points in their own part's space; taken to world space they should
            // be the same point, and the gap between them is how far the joint has been pulled
            // apart.
            const Vec3 a = hinge->transform()->TransformPoint({hinge->anchor().x, hinge->anchor().y, 0});
            const Vec3 b = hinge->connectedBody()->transform()->TransformPoint(
                {hinge->connectedAnchor().x, hinge->connectedAnchor().y, 0});
            EXPECT_LT((a - b).magnitude(), 0.03f);
            if (hinge->useLimits()) {
                // Three degrees of slack, since a solver may overshoot a limit slightly under
                // load.
                EXPECT_GE(hinge->jointAngle(), hinge->limits().min - 3);
                EXPECT_LE(hinge->jointAngle(), hinge->limits().max + 3);
            }
        }

        puppet->FinishPhysics(0.5f);
        // Longer than the 0.5 s blend, so it has ended and the finish has been raised by the
        // checks.
        runtime.StepSeconds(0.7f, kFrame);
        EXPECT_EQ(finished, 1);
        for (int i = 0; i < end.count(); ++i) {
            // The pose's lists run in parallel: entry i of each belongs to the same transform. The
            // values are relative to the parent, so the root's mirroring does not enter them.
            const Transform* t = end.transforms[static_cast<size_t>(i)].get();
            SCOPED_TRACE(t->gameObject()->name);
            EXPECT_NEAR(t->localPosition().x, end.localPositions[static_cast<size_t>(i)].x, 1e-4);
            EXPECT_NEAR(t->localPosition().y, end.localPositions[static_cast<size_t>(i)].y, 1e-4);
            // Compared as a gap, so 359.999 and 0 degrees count as equal.
            EXPECT_NEAR(AngleGap(t->localRotation(), end.localRotations[static_cast<size_t>(i)]), 0,
                        1e-2);
        }
        Destroy(man);
        Destroy(floor);
        // Destroy takes effect as the frame runs; without this step the old man and floor would
        // still be there when the next pass spawns its own.
        runtime.StepFrame(kFrame);
    }
    EXPECT_THAT(log.Messages(LogLevel::Error), testing::IsEmpty());
}

}  // namespace
