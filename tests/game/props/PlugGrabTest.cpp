// Plugs held by a finger: the events of every way a grab and its release can go, unplugging
// by a grab, turning toward the partner while held, and locked plugs.
#include <gmock/gmock.h>
#include <functional>
#include "engine/core/Mathf.h"
#include "game/props/PlugTestSupport.h"

using namespace engine;
using game::Plug;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class PlugGrabTest : public plugtest::PlugTest {
public:
    // The table's steps call these on the fixture.
    using grabtest::GrabTest::Frames;
    using grabtest::GrabTest::Lift;

    // A plug in a wall socket (static, axis up); both sit at the origin, the plug plugged
    // in by its first frame. The journal starts empty after that.
    void PlugInSocket(bool lockPlugged = false) {
        socket = Female("Socket", {0, 0}, 90, RigidbodyType2D::Static);
        plug = Male("Plug", {0, 0}, 90);
        plug->lockPlugged = lockPlugged;
        plug->plugSound = {plugSound};
        plug->unplugSound = {unplugSound};
        plug->grabSound = {grabSound};
        plug->releaseSound = {releaseSound};
        Listen(plug, "plug");
        Listen(socket, "socket");
        Frames(2);
        ASSERT_EQ(plug->plugged.get(), socket);
        TakeJournal();
        for (auto* s : {plugSound, unplugSound, grabSound, releaseSound}) Played(s);
    }
    // The finger takes the plug's body and moves it by `offset` in `frames` frames.
    void Take(Vec2 offset = {0, 0}, int frames = 1) {
        Vec2 at = Handle(plug);
        Down(0, at);
        Frames(2);
        ASSERT_EQ(Held(0), plug->body());
        for (int i = 1; i <= frames; ++i) {
            Move(0, at + offset * (static_cast<float>(i) / frames));
            Frame();
        }
    }
    // Moves the held plug's body so that its contact point goes to `to`.
    void MoveTo(Vec2 to, int frames) {
        Vec2 from = Handle(plug) - plug->transform()->position().xy();
        Vec2 start = TouchBody(0);
        for (int i = 1; i <= frames; ++i) {
            Move(0, start + (to + from - start) * (static_cast<float>(i) / frames));
            Frame();
        }
    }

    game::SoundDefinition* plugSound = Probe("plug-in");
    game::SoundDefinition* unplugSound = Probe("plug-out");
    game::SoundDefinition* grabSound = Probe("plug-grab");
    game::SoundDefinition* releaseSound = Probe("plug-release");
    Plug* socket = nullptr;
    Plug* plug = nullptr;
};

TEST_F(PlugGrabTest, GrabbingAPluggedPlugUnplugsItAndItsSoundFollowsOnceItIsAway) {
    PlugInSocket();
    Take();
    EXPECT_EQ(plug->plugged.get(), nullptr) << "unplugged by the grab";
    EXPECT_EQ(socket->plugged.get(), nullptr);
    EXPECT_EQ(plug->fixJoint.get(), nullptr);
    EXPECT_TRUE(plug->grabbed);
    EXPECT_TRUE(plug->body()->freezeRotation()) << "held plugs turn only by the turning step";
    EXPECT_TRUE(Played(grabSound));
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "still close: not yet unplugged to the ear";
    EXPECT_FALSE(Played(unplugSound));

    MoveTo({0, 1}, 20);
    EXPECT_THAT(TakeJournal(), UnorderedElementsAre("plug:OnUnplug", "socket:OnUnplug"));
    EXPECT_TRUE(Played(unplugSound));
    Lift(0);
    EXPECT_FALSE(plug->body()->freezeRotation()) << "the release frees its rotation";
    EXPECT_THAT(TakeJournal(), ElementsAre("socket:ReleaseUnplugged", "plug:ReleaseUnplugged"));
}

TEST_F(PlugGrabTest, TheEventsOfAGrabAndReleaseDependOnWhereThePlugIsLetGo) {
    struct Case {
        const char* name;
        std::function<void(PlugGrabTest&)> play;  // from the grab to just after the release
        std::vector<std::string> events;          // after the release, in order
        bool pluggedAtTheEnd;
        bool releaseSound;
    };
    const Case cases[] = {
        {"dropped far from any socket",
         [](PlugGrabTest& t) {
             t.MoveTo({0, 1.5f}, 20);
             t.TakeJournal();  // the OnUnplug of the way there
             t.Lift(0);
         },
         {"socket:ReleaseUnplugged", "plug:ReleaseUnplugged"},
         false,
         false},
        {"put back into the socket it came from",
         [](PlugGrabTest& t) {
             t.MoveTo({0, 1}, 15);
             t.MoveTo({0, 0}, 15);
             t.Frames(5);
             t.TakeJournal();  // the OnPlug / OnUnplug of the way there
             t.Lift(0);
         },
         {"plug:ReleasePlugged", "socket:ReleasePlugged"},
         true,
         false},
        {"let go again at once: refused, then plugged once 0.1 s have passed",
         [](PlugGrabTest& t) {
             t.Lift(0);
             EXPECT_EQ(t.plug->plugged.get(), nullptr) << "too soon after the unplug";
             t.Frames(10);
         },
         // The socket's physics step plugs the plug in, so it speaks first.
         {"socket:ReleasePlugged", "plug:ReleasePlugged"},
         true,
         false},
        {"dropped into another socket",
         [](PlugGrabTest& t) {
             t.MoveTo({2, 0}, 30);
             t.Frames(5);
             t.TakeJournal();
             t.Lift(0);
         },
         {"socket:ReleaseUnplugged", "plug:ReleasePlugged", "other:ReleasePlugged"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlugInSocket();
        Plug* other = Female("Other", {2, 0}, 90, RigidbodyType2D::Static);
        Listen(other, "other");
        Frame();
        Take();
        TakeJournal();
        c.play(*this);
        EXPECT_THAT(TakeJournal(), ElementsAreArray(c.events));
        EXPECT_EQ(plug->plugged != nullptr, c.pluggedAtTheEnd);
        EXPECT_EQ(Played(releaseSound), c.releaseSound);
        for (Plug* p : {plug, socket, other}) DestroyImmediate(p->gameObject());
        Frame();
    }
}

TEST_F(PlugGrabTest, ALockedPlugStaysInWhenGrabbedAndAFreeLockedOnePlugsInWhileHeld) {
    PlugInSocket(/*lockPlugged=*/true);
    Take({0, 1}, 20);
    EXPECT_EQ(plug->plugged.get(), socket) << "a locked plug stays plugged";
    EXPECT_LT(plug->transform()->position().magnitude(), 0.05f) << "and in its socket";
    Lift(0);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "it never left, so nothing was unplugged";

    // Unlocked by code and taken out, then locked again and brought back while held.
    plug->Unplug(true);
    plug->transform()->SetPosition({0, 1.5f, 0});
    Frames(10);
    TakeJournal();
    Take();
    MoveTo({0, 0}, 20);
    Frames(5);
    EXPECT_EQ(plug->plugged.get(), socket) << "plugged in while still held";
    EXPECT_FALSE(plug->body()->freezeRotation()) << "its constraints released";
    EXPECT_THAT(TakeJournal(), UnorderedElementsAre("plug:OnPlug", "socket:OnPlug"))
        << "nobody let go yet";
    Lift(0);
    EXPECT_THAT(TakeJournal(), ElementsAre("plug:ReleasePlugged", "socket:ReleasePlugged"));
    EXPECT_TRUE(Played(releaseSound));
}

TEST_F(PlugGrabTest, AHeldPlugPointsAtItsPartnerFromAfarAndLinesUpWithItsAxisNearBy) {
    struct Case {
        const char* name;
        Vec2 at;
        float wanted;  // the plug's rotation after a while; NAN: unchanged
    };
    // The socket's axis points up; the held plug starts at 45 degrees.
    for (Case c :
         {Case{"near by: the socket's axis", {1, 2}, 90},
          Case{"from afar: pointing at the socket", {5, 0}, 0}, Case{"out of reach", {9, 0}, 45}}) {
        SCOPED_TRACE(c.name);
        socket = Female("Socket", {0, 0}, 90, RigidbodyType2D::Static);
        plug = Male("Plug", c.at, 45);
        Frame();
        Down(0, Handle(plug));
        Frames(2);
        ASSERT_EQ(Held(0), plug->body());
        Frames(200);
        EXPECT_NEAR(Mathf::DeltaAngle(c.wanted, plug->body()->rotation()), 0,
                    c.wanted == 0 ? 15 : 3);
        Lift(0);
        DestroyImmediate(plug->gameObject());
        DestroyImmediate(socket->gameObject());
        Frame();
    }
}

}  // namespace
