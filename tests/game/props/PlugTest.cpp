// Plugs on their own: who can take whom, the magnet's pull and the snap it ends in, how a
// connected pair meets, the refused and the impossible plug-ins, and broken plug data.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Mathf.h"
#include "game/props/PlugTestSupport.h"

using namespace engine;
using game::Plug;
using game::PlugDirection;
using game::PlugType;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

// Tests build plugs from the fixture's helpers, let time run with Frame or the 0.02 s Steps, then
// read the joint links, poses, journal and error log. A pair can be joined by the magnet, which
// needs only nearness and time, or by a direct PlugIn call, which works at any distance. Distances
// therefore decide which path runs: plugs meant to stay apart are placed well beyond 0.6 units,
// where the default pull is zero, and pairs meant to snap start within 0.2.
class PlugTest : public plugtest::PlugTest {};

// The plug asking is always male and front, so a partner has to be female and back. The first row
// is the accepted baseline; the later ones change its type, direction, body or state to show which
// change makes it refused.
TEST_F(PlugTest, OnlyTheOtherTypeAndDirectionOfAVisiblePlugFreePartnerCanTakeAPlug) {
    struct Case {
        const char* name;
        PlugType type;
        PlugDirection direction;
        RigidbodyType2D body;
        bool hideIfKinematic, inactive, pluggedElsewhere, expected;
    };
    constexpr auto F = PlugType::Female, M = PlugType::Male;
    constexpr auto Front = PlugDirection::Front, Back = PlugDirection::Back;
    constexpr auto Dyn = RigidbodyType2D::Dynamic, Kin = RigidbodyType2D::Kinematic;
    const Case cases[] = {
        {"female back", F, Back, Dyn, true, false, false, true},
        {"male back", M, Back, Dyn, true, false, false, false},
        {"female front", F, Front, Dyn, true, false, false, false},
        {"a static socket", F, Back, RigidbodyType2D::Static, true, false, false, true},
        {"kinematic, hidden", F, Back, Kin, true, false, false, false},
        {"kinematic, not hidden", F, Back, Kin, false, false, false, true},
        {"inactive", F, Back, Dyn, true, true, false, false},
        {"plugged elsewhere", F, Back, Dyn, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plug* plug = Male("Plug", {0, 0});  // male, front
        // Two units apart is beyond the magnet's reach, so the frame below cannot join the pair
        // before the checks.
        Plug* other = MakePlug("Other", {2, 0}, c.type, c.direction, 0, c.body);
        other->hideIfKinematic = c.hideIfKinematic;
        Plug* third = Male("Third", {2, 3});
        Frame();
        // The third plug is male and front as well, so it can occupy the partner. It does so by
        // direct call from 3 units away, which shows that PlugIn itself does not ask for
        // closeness.
        if (c.pluggedElsewhere) {
            ASSERT_TRUE(third->PlugIn(other));
        }
        if (c.inactive) other->gameObject()->SetActive(false);
        EXPECT_EQ(plug->CanPlugInto(other), c.expected);
        // The search must agree with the direct question. The third plug is male and so no
        // candidate, which leaves the other plug as the one possible find.
        EXPECT_EQ(plug->FindClosestSocket() == other, c.expected);
        EXPECT_FALSE(plug->CanPlugInto(plug)) << "never itself";
        // Plugs left over from one row would be candidates in the next, so they go at once.
        for (Plug* p : {plug, other, third}) DestroyImmediate(p->gameObject());
    }
    EXPECT_TRUE(Plug::plugs.empty()) << "destroyed plugs leave the list";
}

TEST_F(PlugTest, TheClosestOfSeveralPartnersWinsAndTheEarlierOnATie) {
    // The far socket is made before the two tied ones, so being first in creation order is not
    // enough to win; that order matters only between equal distances. Deactivating each winner
    // then uncovers the next.
    Plug* plug = Male("Plug", {0, 0});
    Plug* far = Female("Far", {3, 0});
    Plug* tieFirst = Female("Tie first", {0, 1});
    Plug* tieSecond = Female("Tie second", {0, -1});
    Frame();
    EXPECT_EQ(plug->FindClosestSocket(), tieFirst);
    tieFirst->gameObject()->SetActive(false);
    EXPECT_EQ(plug->FindClosestSocket(), tieSecond);
    tieSecond->gameObject()->SetActive(false);
    EXPECT_EQ(plug->FindClosestSocket(), far);
}

TEST_F(PlugTest, TheMagnetPullsInTwoZonesAndNotBeyondThreeZoneSizes) {
    Plug* plug = Male("Plug", {0, 0});
    struct Point {
        float dist, strength;
    };
    // Default zones of 0.2: falling from 10000 at contact to 0, rising again, fading out.
    for (Point p :
         {Point{0, 10000}, Point{0.05f, 7500}, Point{0.1f, 5000}, Point{0.2f, 0}, Point{0.3f, 5000},
          Point{0.4f, 10000}, Point{0.5f, 5000}, Point{0.6f, 0}, Point{0.9f, 0}, Point{5, 0}}) {
        // With zone size 0.2, 0.05 gives 10000 * (1 - 0.05 / 0.2) = 7500, 0.3 is halfway up the
        // second rise at 5000, and 0.5 is halfway down the last fade, again 5000.
        SCOPED_TRACE(p.dist);
        EXPECT_NEAR(plug->MagnetStrength(p.dist), p.strength, 0.5f);
    }
    // Zones of 0.5 put the fade between 1.0 and 1.5, so 1.25 is its middle and gives half
    // strength.
    plug->magnetStartDist = 0.5f;
    EXPECT_NEAR(plug->MagnetStrength(1.25f), 5000, 0.5f) << "the zones scale with their size";
    // A zone size of zero must be handled apart: dividing the distance by it would be 0 / 0, and
    // the resulting NaN would fail this exact comparison.
    plug->magnetStartDist = 0;
    EXPECT_EQ(plug->MagnetStrength(0), 0) << "no zones, no pull";
}

TEST_F(PlugTest, AFreePlugNearAFreePartnerIsPulledInAndSnapsWhenClose) {
    Plug* socket = Female("Socket", {0, 0});
    Plug* plug = Male("Plug", {0.15f, 0});
    Plug* stranger = Male("Stranger", {-3, 3});  // too far for any magnet
    Listen(plug, "plug");
    Listen(socket, "socket");
    Listen(stranger, "stranger");
    // One step is enough for the pull to start but not for the gap to close, so this separates
    // being attracted from being connected.
    Steps(1);
    ASSERT_EQ(plug->plugged.get(), nullptr) << "0.15 is not close yet";
    ASSERT_FALSE(plug->isClose);
    Steps(30);
    ASSERT_EQ(plug->plugged.get(), socket);
    EXPECT_EQ(socket->plugged.get(), plug) << "partners point to each other";
    EXPECT_TRUE(plug->fixJoint || socket->fixJoint) << "a joint holds the pair";
    // The order is left open because it depends on which of the two plugs makes the connection in
    // its own step. The release events come too, since no finger holds either plug.
    EXPECT_THAT(TakeJournal(),
                UnorderedElementsAre("plug:OnPlug", "socket:OnPlug", "plug:ReleasePlugged",
                                     "socket:ReleasePlugged"));
    // Both dynamic: they met halfway and stay together when one is knocked.
    EXPECT_LT((plug->transform()->position() - socket->transform()->position()).magnitude(), 0.01f);
    // Only one body is pushed. If both weigh the same, they share the speed at 1.5, about 0.6
    // units in 0.4 s, so the 0.3 asked of the socket leaves room.
    plug->body()->SetVelocity({0, 3});
    Steps(20);
    EXPECT_LT((plug->transform()->position() - socket->transform()->position()).magnitude(), 0.02f);
    EXPECT_GT(socket->transform()->position().y, 0.3f) << "the socket went along";
    EXPECT_LT((stranger->transform()->position().xy() - Vec2{-3, 3}).magnitude(), 1e-4f)
        << "no pull beyond three zone sizes";
}

TEST_F(PlugTest, APartnerMadeKinematicWhenItComesCloseIsNotPluggedIntoButMayPlugItself) {
    // A script that takes the plug over as soon as it is close (a puppet returning to its
    // pose) hides it from the socket in the middle of the socket's own step: the socket
    // leaves it, and the plug, which still sees the socket, plugs itself in on its own step.
    Plug* socket = Female("Socket", {0, 0}, 0, RigidbodyType2D::Static);
    Plug* plug = Male("Plug", {0.15f, 0});
    // OnPlug is raised on closeness, before the joint exists, so the listener runs between the
    // two. A kinematic plug with hideIfKinematic at its default is no valid partner for the
    // socket, while a static socket remains one for the plug.
    socket->OnPlug.AddListener([plug] { plug->SetKinematic(true); });
    Steps(30);
    EXPECT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty()) << "no refused plug-in";
    EXPECT_EQ(plug->plugged.get(), socket);
    EXPECT_EQ(socket->plugged.get(), plug);
}

TEST_F(PlugTest, ConnectedBodiesMeetHalfwayOrOnTheOneThatCannotMove) {
    // Two dynamic plugs: halfway in position and in angle.
    Plug* a = Male("A", {0, 0}, 10);
    Plug* b = Female("B", {0.06f, 0.04f}, 30);
    Frame();
    // The gap is only about 0.07, so the frame may already have joined them. PlugIn throws on a
    // plug that is already plugged, hence the check first.
    if (!a->plugged) {
        ASSERT_TRUE(a->PlugIn(b));
    }
    // Angles 10 and 30 average to 20, and the position midpoint of (0, 0) and (0.06, 0.04) is
    // (0.03, 0.02).
    EXPECT_NEAR(a->transform()->rotation(), 20, 0.01f);
    EXPECT_NEAR(b->transform()->rotation(), 20, 0.01f);
    Vec2 mid{0.03f, 0.02f};
    EXPECT_LT((a->transform()->position().xy() - mid).magnitude(), 1e-4f);
    EXPECT_LT((b->transform()->position().xy() - mid).magnitude(), 1e-4f);
    EXPECT_FALSE(a->body()->isKinematic() || b->body()->isKinematic()) << "dynamic again";

    // A dynamic plug onto a kinematic socket: it takes the socket's pose exactly.
    Plug* socket = Female("Socket", {4, 0}, 90, RigidbodyType2D::Kinematic);
    // Without this the kinematic socket would be hidden from plugs and nothing would connect.
    socket->hideIfKinematic = false;
    Plug* plug = Male("Plug", {4.05f, 0.05f}, 70);
    Steps(2);
    ASSERT_EQ(plug->plugged.get(), socket);
    EXPECT_LT((plug->transform()->position().xy() - Vec2{4, 0}).magnitude(), 1e-4f);
    // DeltaAngle compares directions, so a rotation that differs by a full turn still counts as
    // equal.
    EXPECT_NEAR(Mathf::DeltaAngle(plug->transform()->rotation(), 90), 0, 0.01f);
    EXPECT_TRUE(socket->body()->isKinematic()) << "the socket stays put";

    // A static wall socket is never moved, nor made dynamic.
    Plug* wall = Female("Wall", {8, 0}, 0, RigidbodyType2D::Static);
    Plug* third = Male("Third", {8.05f, 0}, 0);
    Steps(2);
    ASSERT_EQ(third->plugged.get(), wall);
    EXPECT_EQ(wall->body()->bodyType(), RigidbodyType2D::Static);
    EXPECT_LT((wall->transform()->position().xy() - Vec2{8, 0}).magnitude(), 1e-6f);
}

TEST_F(PlugTest, APlugDestroyedWhilePluggedLeavesItsPartnerFree) {
    Plug* socket = Female("Socket", {0, 0});
    Plug* plug = Male("Plug", {0.05f, 0});
    Steps(2);
    ASSERT_EQ(socket->plugged.get(), plug);
    // The steps after this give the destruction time to take effect and the partner time to drop
    // its link and joint.
    Destroy(plug->gameObject());
    Steps(2);
    EXPECT_EQ(socket->plugged.get(), nullptr);
    EXPECT_EQ(socket->fixJoint.get(), nullptr);
    // A free body covers 0.4 units in these 0.2 s; a joint still holding it would keep it short of
    // 0.2.
    socket->body()->SetVelocity({0, 2});
    Steps(10);
    EXPECT_GT(socket->transform()->position().y, 0.2f) << "nothing holds it any more";
}

TEST_F(PlugTest, WrongPlugInsAreErrorsAndOneTooSoonAfterAnUnplugChangesNothing) {
    Plug* plug = Male("Plug", {0, 0});
    Plug* socket = Female("Socket", {2, 0}, 0, RigidbodyType2D::Static);
    Plug* other = Female("Other", {-2, 0}, 0, RigidbodyType2D::Static);
    Plug* brother = Male("Brother", {0, 2});
    Frame();
    // The call is caught by hand so that the message can be compared; ADD_FAILURE covers the case
    // where PlugIn returns instead of throwing.
    try {
        plug->PlugIn(brother);
        ADD_FAILURE() << "two males";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "cant plug into: Brother");
    }
    ASSERT_TRUE(plug->PlugIn(socket));
    // The first row has the caller plugged, the second the target. The message names whichever of
    // the two is taken, not always the caller.
    for (auto [from, to, message] : {std::tuple{plug, other, "Plug is already plugged"},
                                     std::tuple{brother, socket, "Socket is already plugged"}}) {
        try {
            from->PlugIn(to);
            ADD_FAILURE() << message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    plug->Unplug(false);
    EXPECT_EQ(socket->plugged.get(), nullptr);
    plug->transform()->SetPosition({0, -3, 0});  // away from the magnets
    // No time has passed since Unplug, so this is refused with false rather than an exception:
    // being too early is an ordinary outcome, unlike a wrong partner.
    EXPECT_FALSE(plug->PlugIn(other)) << "refused within minUnplugTime";
    EXPECT_EQ(plug->plugged.get(), nullptr);
    EXPECT_EQ(other->plugged.get(), nullptr);
    // Eight frames outlast the 0.1 s wait, and the very same call then succeeds, so the refusal
    // left no trace on either plug.
    runtime.StepFrames(8);  // 0.13 s
    EXPECT_TRUE(plug->PlugIn(other));
}

TEST_F(PlugTest, BrokenPlugDataIsNamedAndTheOtherPlugsGoOn) {
    // A socket without a collider, a plug with no partner type anywhere, a plug without a body.
    GameObject* bare = GameObject::Create("Bare Socket");
    bare->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    bare->AddComponent<Plug>()->type = PlugType::Female;
    Plug* lonely = MakePlug("Lonely", {5, 5}, PlugType::Male, PlugDirection::Back);
    GameObject* ghost = GameObject::Create("Ghost");
    Plug* ghostPlug = ghost->AddComponent<Plug>();
    ghostPlug->type = PlugType::Female;
    // The good pair sits 2 units from the broken plugs at the origin, and its connecting shows
    // that their errors do not stop the stepping of others.
    Plug* plug = Male("Plug", {0, 2.05f});
    Plug* socket = Female("Socket", {0, 2}, 0, RigidbodyType2D::Static);
    Steps(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Plug 'Bare Socket' has no collider"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Plug 'Lonely' (Male, Back) has no partner of type Female, Front"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Plug 'Ghost' has no Rigidbody2D"));
    // Three steps ran, so a plug that reported its fault on every step would push the count above
    // three.
    EXPECT_EQ(log.Count(LogLevel::Error), 3)
        << "each once: " << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_EQ(plug->plugged.get(), socket) << "the good pair still connects";
    EXPECT_FALSE(plug->CanPlugInto(ghostPlug)) << "a plug without a body takes nothing";
    EXPECT_EQ(lonely->plugged.get(), nullptr);
}

}  // namespace
