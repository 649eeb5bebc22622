// How a cable lays its links along the designer's curve and ties them to its items, and
// what broken cable data does.
#include <gmock/gmock.h>
#include <cmath>
#include "CableTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

using namespace engine;
using game::Cable;

namespace cabletest {
namespace {

TEST_F(CableTest, LinksShareTheCurveEquallyAndAreAtLeastItemLengthLong) {
    struct Case {
        float length, itemLength;
        int links;
        float step;
    };
    // The number of links is length ÷ itemLength rounded down, and the links then share the whole
    // length. 3.0 ÷ 0.7 = 4.3 gives 4 links of 0.75, and 0.6 ÷ 0.5 = 1.2 gives a single link of
    // 0.6. A link is thus never shorter than itemLength but may be longer.
    for (Case c : {Case{2.3f, 0.5f, 4, 0.575f}, Case{2.0f, 0.5f, 4, 0.5f},
                   Case{3.0f, 0.7f, 4, 0.75f}, Case{0.6f, 0.5f, 1, 0.6f}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " itemLength " << c.itemLength);
        Cable* cable = MakeCable({.curve = {{0, 0}, {c.length, 0}}, .itemLength = c.itemLength});
        ASSERT_TRUE(cable->isBuilt());
        ASSERT_EQ(cable->cableItems.size(), size_t(c.links));
        for (int i = 0; i < c.links; ++i) {
            game::CableItem* link = cable->cableItems[i].get();
            // Names count from 1, the list from 0.
            EXPECT_EQ(link->gameObject()->name, "CableItem " + std::to_string(i + 1));
            EXPECT_EQ(link->transform()->parent()->gameObject()->name, "_Generated");
            // The pivot of link i + 1 lies at (i + 1) steps along the curve.
            EXPECT_NEAR(link->transform()->position().x, (i + 1) * c.step, 1e-3f);
            EXPECT_NEAR(link->transform()->position().y, 0, 1e-4f);
            auto* box = link->GetComponent<BoxCollider2D>();
            EXPECT_NEAR(box->size().x, c.step, 1e-4f);
            // The pivot sits at the link's far end, so the box reaches back one whole step towards
            // the start item and its centre lies half a step behind the pivot.
            EXPECT_NEAR(box->offset().x, -c.step / 2, 1e-4f);
            if (i == 0) {
                EXPECT_EQ(link->GetComponent<HingeJoint2D>(), nullptr)
                    << "the start item's hinge holds the first link";
                EXPECT_EQ(cable->startItemJoint->connectedBody(), link->rb2d.get());
                // The start hinge grips the first link at itemLength from its pivot, not at the
                // step the other hinges use: -0.7 rather than -0.75 in the third case.
                EXPECT_NEAR(cable->startItemJoint->connectedAnchor().x, -c.itemLength, 1e-5f);
            } else {
                ASSERT_NE(link->joint.get(), nullptr);
                EXPECT_NEAR(link->joint->anchor().x, -c.step, 1e-5f);
                // Each hinge ties its link back to the one before, so the chain hangs together
                // from the start item outwards.
                EXPECT_EQ(link->joint->connectedBody(), cable->cableItems[i - 1]->rb2d.get());
            }
        }
        auto* endHinge = plug->GetComponent<HingeJoint2D>();
        ASSERT_NE(endHinge, nullptr);
        EXPECT_EQ(endHinge->connectedBody(), cable->cableItems.back()->rb2d.get());
        // The last link is held at its own pivot, which is where the curve ends.
        EXPECT_EQ(endHinge->connectedAnchor(), Vec2(0, 0));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        DestroyImmediate(cable->gameObject());
        DestroyImmediate(anchor->gameObject());
        DestroyImmediate(plug->gameObject());
    }
}

TEST_F(CableTest, LinksOnABentCurveFollowItAndPointFromOnePivotToTheNext) {
    // A quarter circle of radius 2 drawn with four points.
    std::vector<Vec3> arc;
    // Nine points, 11.25 degrees apart, from (2, 0) up to (0, 2).
    for (int k = 0; k <= 8; ++k) {
        float a = Mathf::PI / 2 * k / 8;
        arc.push_back({2 * std::cos(a), 2 * std::sin(a)});
    }
    Cable* cable = MakeCable({.curve = arc});
    ASSERT_TRUE(cable->isBuilt());
    ASSERT_EQ(cable->cableItems.size(), 6u);  // 3.14 ÷ 0.5
    // The first link has no link before it, so its direction is measured from the start of the
    // curve.
    Vec2 previous = arc.front().xy();
    for (auto& item : cable->cableItems) {
        Vec2 p = item->transform()->position().xy();
        EXPECT_NEAR(p.magnitude(), 2, 0.02f) << "on the curve";
        Vec2 d = p - previous;
        // Six links share the quarter turn at 15 degrees each, so their directions run from about
        // 97.5 to 172.5 degrees. That stays clear of the jump of atan2 at 180, and plain angles
        // can be compared.
        EXPECT_NEAR(item->transform()->rotation(), std::atan2(d.y, d.x) * Mathf::Rad2Deg, 0.01f);
        previous = p;
    }
    // Laid straight, the chain reaches from hinge to hinge exactly.
    ASSERT_NE(cable->lengthLimitJoint.get(), nullptr);
    // The first link counts with itemLength, 0.5, and the other five with the real step, 3.14 ÷ 6
    // = 0.524, which makes about 3.12.
    EXPECT_NEAR(cable->lengthLimitJoint->distance(), 0.5f + 5 * (Mathf::PI / 6), 0.01f);
    // Only a maximum, like a rope: the items may come closer together, and the cable then sags.
    EXPECT_TRUE(cable->lengthLimitJoint->maxDistanceOnly());
    EXPECT_TRUE(cable->lengthLimitJoint->enableCollision());
}

TEST_F(CableTest, AHangingCableSettlesWithoutDriftingApart) {
    Cable* cable = MakeCable({.curve = {{-3, 2}, {-1, 0}, {1, 0}, {3, 2}}});
    // With both items fixed the links are all that can move, so any speed left after the 180
    // frames is the chain's own jitter.
    plug->SetBodyType(RigidbodyType2D::Static);
    runtime.StepFrames(180);
    EXPECT_LT(WidestHingeGap(cable), 0.01f);
    for (auto& item : cable->cableItems)
        EXPECT_LT(item->rb2d->velocity().magnitude(), 0.05f) << item->gameObject()->name;
}

TEST_F(CableTest, BrokenCableDataIsAnErrorNamingTheCableAndTheSceneGoesOn) {
    struct Case {
        const char* what;
        std::vector<Vec3> curve;
        const char* message;
    };
    // The third curve does have two points, but its 0.3 units do not hold even one link.
    for (const Case& c :
         {Case{"no points", {}, "its curve has 0 point(s); a cable needs at least two"},
          Case{"one point", {{1, 1}}, "its curve has 1 point(s)"},
          Case{"too short", {{0, 0}, {0.3f, 0}}, "shorter than itemLength"}}) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // The items stand where a curve would have put them.
        std::vector<Vec3> ends = c.curve;
        while (ends.size() < 2) ends.push_back({2, 0});
        GameObject* a = Box("anchor", ends.front().xy(), {0.3f, 0.3f}, 0, RigidbodyType2D::Static)
                            ->gameObject();
        GameObject* b = Box("plug", ends.back().xy(), {0.3f, 0.3f})->gameObject();
        GameObject* go = GameObject::Create("Broken cable");
        // Kept inactive while the parts are added, so the cable starts with its curve, items and
        // template already in place; otherwise it could report fields that are merely not set yet.
        go->SetActive(false);
        auto* spline = go->AddComponent<BezierSplineComponent>();
        for (Vec3 p : c.curve) spline->points.push_back({.position = p});
        auto* cable = go->AddComponent<game::Cable>();
        cable->startItem = a;
        cable->endItem = b;
        cable->inbetweenItemTemplate = kLinkTemplate;
        go->SetActive(true);
        runtime.StepFrames(3);  // the late refresh and the sounds skip an inert cable

        EXPECT_FALSE(cable->isBuilt());
        EXPECT_TRUE(cable->cableItems.empty());
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one error, not one per frame";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cable Broken cable: "));
        // The cases hold only part of the message, enough to tell the reasons apart.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Messages(LogLevel::Error)[0];
        DestroyImmediate(go);
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

TEST_F(CableTest, MissingItemsOrSoundsAreErrorsNamingTheField) {
    // Sounds are checked apart from the rope: a missing one is reported, yet the links are still
    // built.
    Cable* cable = MakeCable({.curve = {{0, 0}, {2, 0}}, .withSounds = false});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cable Cable: dragSound is not set"));
    EXPECT_TRUE(cable->isBuilt()) << "the rope works without its sounds";

    // Drops the messages about sounds, so that the check below sees only what the second cable
    // logs.
    log.Clear();
    GameObject* go = GameObject::Create("Loose");
    go->SetActive(false);
    go->AddComponent<BezierSplineComponent>()->points = {{.position = {0, 0}},
                                                         {.position = {2, 0}}};
    auto* loose = go->AddComponent<game::Cable>();
    // endItem is left unset, while the curve, start item and template are all valid, so it is the
    // one thing that can keep the rope from being built.
    loose->startItem = anchor->gameObject();
    loose->inbetweenItemTemplate = kLinkTemplate;
    go->SetActive(true);
    // Looked for without stepping a frame, so the error has to be logged while the object is being
    // activated.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cable Loose: endItem is not set"));
    EXPECT_FALSE(loose->isBuilt());
}

}  // namespace
}  // namespace cabletest
