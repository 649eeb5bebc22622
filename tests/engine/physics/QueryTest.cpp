// Ray queries: the nearest hit along a 2D ray, and a 3D camera ray against colliders lying
// in the planes of their transforms' depth.
#include <gtest/gtest.h>
#include "PhysicsFixture.h"
#include "engine/core/Error.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

class QueryTest : public PhysicsTest {
protected:
    BoxCollider2D* BoxAt(Vec3 at, Vec2 size = {1, 1}) {
        GameObject* go = Object("box", {at.x, at.y});
        Vec3 p = go->transform()->localPosition();
        go->transform()->SetLocalPosition({p.x, p.y, at.z});
        return Box(go, size);
    }
};

TEST_F(QueryTest, ARayHitsTheNearestColliderTriggersIncluded) {
    BoxCollider2D* far = BoxAt({6, 0});
    BoxCollider2D* near = BoxAt({3, 0});
    near->SetIsTrigger(true);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.fraction, 0);  // unbounded
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 10).fraction, 0.25f, 1e-4f);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 2).collider, nullptr);  // too short
    near->gameObject()->layer = 3;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, 1 << 0).collider, far);
    // A ray starting inside a collider hits it where it starts.
    RaycastHit2D inside = Physics2D::Raycast({6.2f, 0}, {1, 0});
    EXPECT_EQ(inside.collider, far);
    EXPECT_EQ(inside.distance, 0);
    EXPECT_THROW(Physics2D::Raycast({0, 0}, {0, 0}), Error);
}

TEST_F(QueryTest, ACameraRayHitsTheColliderNearestAlongItWhereItCrossesItsPlane) {
    BoxCollider2D* back = BoxAt({1, 1, 0}, {2, 2});
    BoxCollider2D* front = BoxAt({1.5f, 1, -1}, {1, 1});
    BoxAt({1, 1, -20}, {4, 4});  // behind the camera
    Ray ray{{1.2f, 1.1f, -10}, {0, 0, 1}};
    RaycastHit2D hit = Physics2D::GetRayIntersection(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, front);
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.2f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 1.1f, 1e-5f);

    // Beside the front box only the back one is under the ray.
    EXPECT_EQ(Physics2D::GetRayIntersection({{0.2f, 1, -10}, {0, 0, 1}}).collider, back);
    EXPECT_FALSE(Physics2D::GetRayIntersection({{5, 5, -10}, {0, 0, 1}}));
    // A slanted ray meets the back plane 1 unit to the side of where it started.
    Vec3 slant = Vec3{0.1f, 0, 1}.normalized();
    RaycastHit2D oblique = Physics2D::GetRayIntersection({{-0.5f, 0.5f, -10}, slant});
    EXPECT_EQ(oblique.collider, back);
    EXPECT_NEAR(oblique.point.x, 0.5f, 1e-4f);
}

}  // namespace
