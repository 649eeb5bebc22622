// The grab as scene data uses it: settings and the break watcher read from a template by
// their field names, the defaults a new settings component has, and the grab sound.
#include <gmock/gmock.h>
#include <cmath>
#include <memory>
#include "GrabTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Asset.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstance.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"

using namespace engine;
using game::JointBreakEvent;
using game::PhysicsGrabSettings;
using game::PhysicsTouchInput;

namespace grabtest {
namespace {

// The ids tie the parts together: the watcher's springJoint points at component 1 and its onBreak
// call at the root, 10. The two breakForce values differ, 50 and 7, so a value that lands in the
// wrong component shows up.
constexpr const char* kCrate = R"({"root": {"id": 10, "name": "Crate", "components": [
  {"class": "Rigidbody2D"},
  {"class": "BoxCollider2D"},
  {"class": "PhysicsGrabSettings",
   "fields": {"ignore": false, "breakForce": 50, "noHorizontalForce": true}},
  {"id": 1, "class": "SpringJoint2D"},
  {"class": "JointBreakEvent",
   "fields": {"springJoint": {"ref": 1}, "breakForce": 7, "timeStep": 0.02, "minForceTime": 0.5,
              "onBreak": [{"target": {"ref": 10}, "method": "SetActive", "arg": false}]}}]}})";

// With no fields given, everything the test reads from this component is its own default.
constexpr const char* kPlainSettings = R"({"root": {"name": "Rock", "components": [
  {"class": "Rigidbody2D"}, {"class": "BoxCollider2D"}, {"class": "PhysicsGrabSettings"}]}})";

class GrabDataTest : public GrabTest {
protected:
    // The temporary folder is a member, so it exists before this body runs, and both templates are
    // written before a test can instantiate them.
    GrabDataTest() {
        DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        dir.Write("templates/crate.json", kCrate);
        dir.Write("templates/rock.json", kPlainSettings);
    }
    testsupport::TempDir dir;
};

TEST_F(GrabDataTest, TemplatesSetTheGrabFieldsByName) {
    GameObject* crate = Instantiate(TemplateRef("templates/crate.json"));
    // This goes first because a field that fails to load would otherwise show only as a wrong
    // value further down. The message list is indexed only when the check fails, so an empty list
    // is never read.
    ASSERT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error)[0];
    auto* settings = crate->GetComponent<PhysicsGrabSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->ignore);
    EXPECT_EQ(settings->breakForce, 50);
    EXPECT_TRUE(settings->noHorizontalForce);
    auto* watcher = crate->GetComponent<JointBreakEvent>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->springJoint.get(), crate->GetComponent<SpringJoint2D>());
    EXPECT_EQ(watcher->breakForce, 7);
    // The comparison is exact: 0.02 in the data has to arrive as the same float as the literal
    // 0.02f.
    EXPECT_EQ(watcher->timeStep, 0.02f);
    EXPECT_EQ(watcher->minForceTime, 0.5f);
    EXPECT_EQ(watcher->onBreak.calls.size(), 1u);
    EXPECT_TRUE(PhysicsTouchInput::CanBeGrabbed(crate->GetComponent<Rigidbody2D>()));
}

// Adding settings without touching them takes a body out of play, while a body with no settings at
// all can be grabbed.
TEST_F(GrabDataTest, ANewSettingsComponentKeepsItsBodyOutOfReach) {
    GameObject* rock = Instantiate(TemplateRef("templates/rock.json"));
    auto* settings = rock->GetComponent<PhysicsGrabSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->ignore);
    EXPECT_EQ(settings->breakForce, -1);
    EXPECT_FALSE(settings->noHorizontalForce);
    EXPECT_FALSE(settings->grabSound);
    Down(0, {0, 0});
    Frames(2);
    EXPECT_EQ(Held(0), nullptr);
    // The touch did get its touch body, so the empty hand above comes from the settings and not
    // from a touch that went unseen.
    ASSERT_NE(Grab(0), nullptr);

    auto* fresh = GameObject::Create("watcher")->AddComponent<JointBreakEvent>();
    EXPECT_EQ(fresh->breakForce, 0);
    EXPECT_EQ(fresh->timeStep, 0.1f);
    EXPECT_EQ(fresh->minForceTime, 0);
}

TEST_F(GrabDataTest, TheGrabClassesAreKnownByName) {
    for (const char* name : {"PhysicsTouchInput", "PhysicsGrabObject", "PhysicsGrabbedObject",
                             "PhysicsGrabSettings", "JointBreakEvent"}) {
        SCOPED_TRACE(name);
        const ClassInfo* info = ClassRegistry::Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->create) << "data can make one";
    }
}

// A grab sound plays at the touch when a grab begins, and only then.
TEST_F(GrabTest, TheGrabSoundPlaysAtTheTouchWhenAGrabBegins) {
    game::SoundDefinitionPlayer::isAudioEnabled = true;
    Random::InitState(3);
    GameObject* ears = GameObject::Create("Listener");
    ears->AddComponent<AudioListener>();
    ears->AddComponent<game::VirtualAudioListener>();
    auto* sounds = GameObject::Create("Sounds")->AddComponent<game::SoundInstanceManager>();
    auto definition = std::make_unique<game::SoundDefinition>();
    AudioSamples samples;
    samples.channels = 1;
    samples.frequency = 48000;
    // 24000 samples at 48000 a second last half a second. The test steps four frames in all, so
    // the first sound is still active at the last count and a second one would make it 2.
    samples.data.assign(24000, 0.25f);
    definition->clips.push_back({AudioClip::Create("grab", samples)});
    // The plain pointer is taken before the move, which leaves definition empty. The cache owns
    // the sound from then on.
    game::SoundDefinition* grabSound = definition.get();
    AssetCache::current().Add("assets/sounds/test-grab.json", std::move(definition));

    Rigidbody2D* crate = Box("crate", {0, 0}, {2, 2});
    Grabbable(crate)->grabSound.asset = grabSound;
    auto playing = [&] { return sounds->instantiator->activeFromPool.size(); };
    // The touch is away from the crate's centre, so a sound placed at the body instead of at the
    // finger would fail the position checks.
    Down(0, {0.5f, 0.5f});
    Frame();
    ASSERT_EQ(Held(0), crate);
    ASSERT_EQ(playing(), 1u);
    Vec3 at = sounds->instantiator->activeFromPool[0]->transform()->position();
    EXPECT_NEAR(at.x, 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f, 1e-3f);

    Down(1, {-0.5f, 0});
    Frames(3);
    EXPECT_EQ(playing(), 1u)
        << "a second finger over the held crate grabs nothing, so hears nothing";
}

}  // namespace
}  // namespace grabtest
