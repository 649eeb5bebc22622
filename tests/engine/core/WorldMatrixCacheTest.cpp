// The world matrices a transform keeps between reads: after any change above or at an object
// (its own values, a parent's, mirroring, reparenting, objects copied under a parent,
// deactivation) every read gives exactly what the chain of local values gives.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The world matrix made from the local values alone, the way a fresh read makes it.
Matrix4 FromLocals(const Transform* t) {
    // Reads local values only and never asks for a world matrix, so a stale kept matrix cannot
    // slip into the expected result.
    Matrix4 local = Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's matrix stands on the left, so a point goes through the local values first and
    // the ancestors after. A root has no parent and ends the recursion.
    return t->parent() ? FromLocals(t->parent()) * local : local;
}

// Matrices are compared exactly, not within a tolerance: a kept matrix has to equal one built
// afresh by the same chain of products. The inverse is checked as well, since it could go stale
// separately. Only the transformed point is allowed a few float steps of difference.
void ExpectCurrent(const Transform* t) {
    SCOPED_TRACE(t->gameObject()->path());
    Matrix4 expected = FromLocals(t);
    EXPECT_EQ(t->localToWorldMatrix(), expected);
    EXPECT_EQ(t->worldToLocalMatrix(), expected.Inverse());
    Vec3 p = t->TransformPoint({1, 2, 0});
    Vec3 q = expected.MultiplyPoint({1, 2, 0});
    EXPECT_FLOAT_EQ(p.x, q.x);
    EXPECT_FLOAT_EQ(p.y, q.y);
}

// a / b / c, and another root d, each moved, turned and scaled.
struct Chain {
    // The initialisers run from top to bottom, so each parent exists before the object created
    // under it. The turns and the uneven scale of b make the order of the matrix products matter.
    Transform* a = Place(GameObject::Create("a")->transform(), {1, 2, 0}, 30, {2, 2, 1});
    Transform* b = Place(GameObject::Create("b", a)->transform(), {0, 1, 0}, 45, {1, 0.5f, 1});
    Transform* c = Place(GameObject::Create("c", b)->transform(), {3, 0, 0}, -20, {1, 1, 1});
    Transform* d = Place(GameObject::Create("d")->transform(), {-4, 1, 0}, 90, {0.5f, 0.5f, 1});

    static Transform* Place(Transform* t, Vec3 p, float r, Vec3 s) {
        t->SetLocalPosition(p);
        t->SetLocalRotation(r);
        t->SetLocalScale(s);
        return t;
    }
};

class WorldMatrixCacheTest : public EngineTest {};

TEST_F(WorldMatrixCacheTest, EveryChangeAboveAnObjectReachesItsKeptMatrix) {
    struct Case {
        const char* what;
        // Changes the hierarchy after every matrix was read; returns more objects to check.
        std::function<std::vector<Transform*>(Chain&)> change;
    };
    const Case cases[] = {
        {"the root moved",
         [](Chain& h) {
             h.a->SetLocalPosition({5, 5, 0});
             return std::vector<Transform*>{};
         }},
        {"the middle turned",
         [](Chain& h) {
             h.b->SetLocalRotation(-70);
             return std::vector<Transform*>{};
         }},
        {"the root mirrored",
         [](Chain& h) {
             h.a->SetLocalScale({-2, 2, 1});
             return std::vector<Transform*>{};
         }},
        {"the root moved, read alone, moved again",
         [](Chain& h) {
             // Reading a alone leaves b and c unread since the first move, so the second change
             // meets a chain in which only some matrices are current.
             h.a->SetLocalPosition({5, 5, 0});
             h.a->localToWorldMatrix();
             h.a->SetLocalRotation(10);
             return std::vector<Transform*>{};
         }},
        {"the middle moved and read, then the root moved",
         [](Chain& h) {
             // Here b is read again while c is not, and then a changes. The fresh matrix of b must
             // be dropped too, and c must not be built on it.
             h.b->SetLocalPosition({1, 1, 0});
             h.b->localToWorldMatrix();
             h.a->SetLocalRotation(-15);
             return std::vector<Transform*>{};
         }},
        {"the leaf reparented keeping its place, then its new parent moved",
         [](Chain& h) {
             // Keeping the place gives c new local values under d. The read in between stores a
             // matrix, which the later move of d has to reach through the new link.
             h.c->SetParent(h.d, true);
             h.c->localToWorldMatrix();
             h.d->SetLocalPosition({7, 0, 0});
             return std::vector<Transform*>{};
         }},
        {"the leaf reparented with its local values",
         [](Chain& h) {
             // The local values stay the same and only the parent differs, so the change of parent
             // by itself must outdate the matrix.
             h.c->SetParent(h.d, false);
             return std::vector<Transform*>{};
         }},
        {"the leaf's parent reparented",
         [](Chain& h) {
             // Neither the parent nor the local values of c change here; it is affected only
             // because b, above it, hangs elsewhere.
             h.b->SetParent(h.d, false);
             return std::vector<Transform*>{};
         }},
        {"the leaf made a root, then its old root moved",
         [](Chain& h) {
             // As a root, c depends on its own local values alone, so the move of a must leave it
             // where it is.
             h.c->SetParent(nullptr, false);
             h.a->SetLocalPosition({-9, 0, 0});
             return std::vector<Transform*>{};
         }},
        {"the root deactivated, moved, read, reactivated",
         [](Chain& h) {
             h.a->gameObject()->SetActive(false);
             h.a->SetLocalPosition({0, -3, 0});
             // Read before reactivation on purpose: a change made while the objects are inactive
             // must already show then, not only once they are active again.
             ExpectCurrent(h.c);
             h.a->gameObject()->SetActive(true);
             return std::vector<Transform*>{};
         }},
        {"the chain copied under another root, which then moves",
         [](Chain& h) {
             GameObject* copy = Instantiate(h.a->gameObject(), h.d);
             Transform* leaf = copy->transform()->Find("b/c");
             EXPECT_NE(leaf, nullptr);
             // This read stores a matrix for the copied leaf before d turns, so the final check
             // finds out whether the copy is linked to its new parent for updates.
             ExpectCurrent(leaf);
             h.d->SetLocalRotation(-30);
             return std::vector<Transform*>{leaf};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh chain, so the changes of one do not carry over into the next.
        Chain h;
        // Both matrices of all four objects are read first. Without this there would be nothing
        // kept that the change could leave stale.
        for (Transform* t : {h.a, h.b, h.c, h.d}) {
            t->localToWorldMatrix();
            t->worldToLocalMatrix();
        }
        std::vector<Transform*> more = c.change(h);
        // The leaf comes first, so its read has to cope with ancestors that have not been read
        // since the change.
        for (Transform* t : {h.c, h.b, h.a, h.d}) ExpectCurrent(t);
        for (Transform* t : more)
            if (t) ExpectCurrent(t);
        // The cases move objects between hierarchies, so roots are looked up afterwards and listed
        // once each: c may still be under a, under d or a root itself, while b is always under a
        // or d. The list is complete before anything is destroyed, because root() needs living
        // objects.
        std::vector<GameObject*> roots;
        for (Transform* t : {h.a, h.c, h.d})
            if (std::find(roots.begin(), roots.end(), t->root()->gameObject()) == roots.end())
                roots.push_back(t->root()->gameObject());
        for (GameObject* root : roots) DestroyImmediate(root);
    }
}

}  // namespace
