// The events of one pair of plugs: connected as soon as the plug is close, before any joint;
// connected and released only once the pair is plugged with nobody holding it; the flags
// are set before the events tell of them.
#include <gmock/gmock.h>
#include "game/props/PlugConnectionEvent.h"
#include "game/props/PlugTestSupport.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PlugConnectionEventTest : public plugtest::PlugTest {};

TEST_F(PlugConnectionEventTest,
       ThePairIsConnectedWhenCloseAndConnectedAndReleasedWhenLetGoPlugged) {
    game::Plug* socket = Female("Socket", {0, 0}, 90, RigidbodyType2D::Static);
    game::Plug* plug = Male("Plug", {0, 1.5f}, 90);
    game::Plug* elsewhere = Female("Elsewhere", {3, 0}, 90, RigidbodyType2D::Static);
    auto* pair = GameObject::Create("Pair")->AddComponent<game::PlugConnectionEvent>();
    pair->plug1 = plug;
    pair->plug2 = socket;
    // Listeners read the pair's flags as they are told (a script weighs two pairs so).
    pair->onConnect.AddListener([this, pair] {
        journal.push_back(pair->connected ? "connect" : "connect, flag still off");
    });
    pair->onDisconnect.AddListener([this, pair] {
        journal.push_back(!pair->connected ? "disconnect" : "disconnect, flag still on");
    });
    pair->onReleaseConnected.AddListener([this, pair] {
        journal.push_back(pair->connectedAndReleased ? "releaseConnected"
                                                     : "releaseConnected, flag still off");
    });
    pair->onReleaseDisconnected.AddListener([this, pair] {
        journal.push_back(!pair->connectedAndReleased ? "releaseDisconnected"
                                                      : "releaseDisconnected, flag still on");
    });
    Frame();

    Vec2 grip = Handle(plug) - plug->transform()->position().xy();
    Down(0, Handle(plug));
    Frames(2);
    ASSERT_EQ(Held(0), plug->body());
    for (int i = 1; i <= 20; ++i) {
        Move(0, Vec2{0, 1.5f * (1 - i / 20.0f)} + grip);
        Frame();
    }
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("connect")) << "close is connected";
    EXPECT_TRUE(pair->connected);
    EXPECT_FALSE(pair->connectedAndReleased);
    EXPECT_EQ(plug->plugged.get(), nullptr) << "no joint while held";

    Lift(0);
    EXPECT_THAT(TakeJournal(), ElementsAre("releaseConnected"));
    EXPECT_TRUE(pair->connectedAndReleased);

    // Taken out and dropped into the other socket: disconnected, then released so.
    Down(0, Handle(plug));
    Frames(2);
    for (int i = 1; i <= 30; ++i) {
        Move(0, Vec2{3.0f * i / 30, 0} + grip);
        Frame();
    }
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("disconnect"));
    EXPECT_FALSE(pair->connected);
    Lift(0);
    EXPECT_EQ(plug->plugged.get(), elsewhere);
    EXPECT_THAT(TakeJournal(), ElementsAre("releaseDisconnected"));
    EXPECT_FALSE(pair->connectedAndReleased);

    // Another pair's events never touch this one.
    elsewhere->Unplug(false);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(PlugConnectionEventTest, APairWithoutBothPlugsSaysSoAndRaisesNothing) {
    auto* pair = GameObject::Create("Half Pair")->AddComponent<game::PlugConnectionEvent>();
    pair->plug1 = Male("Plug", {0, 0});
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "PlugConnectionEvent 'Half Pair' needs both plug1 and plug2"));
}

}  // namespace
