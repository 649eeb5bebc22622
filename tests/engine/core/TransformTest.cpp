// Transforms: world values through parents, conversions both ways, reparenting.
#include <gtest/gtest.h>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Compares component by component, so a failure names the axis that is off. The default tolerance
// absorbs the float rounding left by sines and cosines.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {
protected:
    // Member initialisers run in declaration order, after the EngineTest base is built, so parent
    // must stay declared before child, which is created under it.
    Transform* parent = GameObject::Create("P")->transform();
    Transform* child = GameObject::Create("C", parent)->transform();
};

TEST_F(TransformTest, WorldValuesComposeTranslationRotationAndScale) {
    parent->SetLocalPosition({1, 2, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalRotation(30);
    ExpectNear(child->position(), {1, 4, 0});  // (1,0) scaled to (2,0), turned to (0,2)
    // Turns add up along the chain: 90 from the parent plus the child's own 30.
    EXPECT_NEAR(child->rotation(), 120, 1e-4);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
    // A direction is turned by the full 120 degrees but not scaled, so the result keeps length 1
    // although the parent doubles sizes: (cos 120, sin 120).
    ExpectNear(child->TransformDirection({1, 0, 0}), {-0.5f, 0.8660254f, 0});
    ExpectNear(child->InverseTransformDirection(child->TransformDirection({0.3f, 0.7f, 0})),
               {0.3f, 0.7f, 0});
}

TEST_F(TransformTest, SettingWorldValuesUnderATurnedParent) {
    parent->SetLocalPosition({5, 0, 0});
    parent->SetLocalRotation(-90);
    // The child lies (0,3) from the parent in the world; undoing the parent's -90 turn makes that
    // (-3,0) in local terms.
    child->SetPosition({5, 3, 0});
    child->SetRotation(45);
    ExpectNear(child->position(), {5, 3, 0});
    EXPECT_NEAR(child->rotation(), 45, 1e-4);
    // The local turn is the world turn minus the parent's: 45 - (-90) = 135.
    EXPECT_NEAR(child->localRotation(), 135, 1e-4);
}

TEST_F(TransformTest, MirroringByNegativeScaleFlipsPointsAcrossTheParent) {
    parent->SetLocalScale({-1, 1, 1});
    child->SetLocalPosition({2, 1, 0});
    ExpectNear(child->position(), {-2, 1, 0});
    // Unlike a direction, a vector takes the scale with it, so the parent's -1 on x reverses it.
    ExpectNear(child->TransformVector({1, 0, 0}), {-1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPlacement) {
    Transform* other = GameObject::Create("O")->transform();
    other->SetLocalPosition({10, 0, 0});
    other->SetLocalRotation(90);
    child->SetLocalPosition({1, 1, 0});
    // Keeping the world place rewrites the local values: (1,1) is (-9,1) from other, and undoing
    // its 90 degree turn gives (1,9), which the check after the next move relies on.
    child->SetParent(other, true);
    ExpectNear(child->position(), {1, 1, 0});
    EXPECT_NEAR(child->rotation(), 0, 1e-4);
    EXPECT_EQ(child->parent(), other);
    EXPECT_EQ(parent->childCount(), 0);

    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {1, 9, 0}, 1e-3f);  // local values stay as they were
    child->SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->gameObject()->scene(), parent->gameObject()->scene());
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    EXPECT_THROW(parent->SetParent(child), Error);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesTheChild) {
    Transform* sleeping = GameObject::Create("S")->transform();
    sleeping->gameObject()->SetActive(false);
    // Only the ancestor is inactive. The child's own flag is untouched, which is why moving it
    // back below makes it active again without a SetActive call.
    child->SetParent(sleeping);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    child->SetParent(parent);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
}

TEST_F(TransformTest, FindWalksPathsOfChildNames) {
    GameObject::Create("Leaf", child);
    // The path starts at the children of the transform it is called on, so "C" comes first and "P"
    // does not appear. An unknown name gives null, whereas a child index out of range throws.
    EXPECT_EQ(parent->Find("C/Leaf")->gameObject()->name, "Leaf");
    EXPECT_EQ(parent->Find("C/Nope"), nullptr);
    EXPECT_THROW(parent->GetChild(3), Error);
}

}  // namespace
