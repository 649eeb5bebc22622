// The game's own sound definitions: each loads, and a played one is really heard when the
// loopback device mixes it.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/audio/loopback/LoopbackAudioDevice.h"
#include "engine/core/Error.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"
#include "engine/data/SceneManager.h"
#include "game/audio/AtmoManager.h"
#include "game/audio/CollisionSound.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundScale.h"
#include "game/audio/SoundSource.h"

using soundtest::SoundTest;

namespace {

// Loads real definitions, clips and scene data and checks that they lead to sound. Where hearing
// matters, a loopback device replaces the audio output and renders samples on request, and Rms
// reduces a block to one loudness figure that is compared with a threshold. The remaining tests
// check what loading makes of JSON: fields, references between objects, names of enum values, and
// errors. Tests that need broken or additional files write them to a temporary folder and point
// the data roots there.
double Rms(const std::vector<float>& stereo) {
    double sum = 0;
    for (float v : stereo) sum += double(v) * v;
    // An empty block counts as silence, which also avoids dividing by zero.
    return stereo.empty() ? 0 : std::sqrt(sum / double(stereo.size()));
}

}  // namespace

TEST_F(SoundTest, EveryShippedDefinitionLoadsWithItsBakedClips) {
    for (const char* name :
         {"grab", "knock", "plug", "ambience-inside", "ambience-outside", "music-loop"}) {
        SCOPED_TRACE(name);
        auto* def = engine::AssetCache::current().Load<game::SoundDefinition>(
            std::string("assets/sounds/") + name + ".json");
        // Stops the test here if there are no clips, because front() on an empty list is
        // undefined.
        ASSERT_FALSE(def->clips.empty());
        EXPECT_GT(def->clips.front()->length(), 0.05f);
        // The display name is the file's name without folder and extension.
        EXPECT_EQ(def->displayName(), name);
    }
}

TEST_F(SoundTest, APlayedDefinitionIsHeardThroughTheLoopbackDevice) {
    // The audio system takes ownership of the device and returns a reference, through which the
    // test renders. At 48000 frames per second, 2400 frames are 0.05 seconds.
    auto& loopback = engine::AudioSystem::current().UseDevice(
        std::make_unique<engine::LoopbackAudioDevice>(48000));
    auto* grab =
        engine::AssetCache::current().Load<game::SoundDefinition>("assets/sounds/grab.json");
    owner->transform()->SetPosition({1, 0, 0});
    runtime.StepFrame();
    // Measured before anything plays, so the loudness found later must come from the grab sound.
    double before = Rms(loopback.Render(2400));
    EXPECT_LT(before, 1e-6);

    ASSERT_NE(grab->Play(owner, 1, 1), nullptr);
    // No frame is stepped after Play, so the new source is passed to the device explicitly before
    // rendering.
    engine::AudioSystem::current().Sync();
    double during = Rms(loopback.Render(4800));  // 0.1 s of a 0.14 s clip
    EXPECT_GT(during, 0.01);
}

TEST_F(SoundTest, AnAmbientLoopDefinitionKeepsSounding) {
    auto& loopback = engine::AudioSystem::current().UseDevice(
        std::make_unique<engine::LoopbackAudioDevice>(48000));
    auto* inside = engine::AssetCache::current().Load<game::SoundDefinition>(
        "assets/sounds/ambience-inside.json");
    ASSERT_TRUE(inside->loop);
    game::SoundInstance* i = inside->PlayFollowing(owner, 1, 1);
    ASSERT_NE(i, nullptr);
    i->SetNormalizedVolume(1);  // skip the designed fade-in
    engine::AudioSystem::current().Sync();
    // 192000 frames are rendered and thrown away. The block measured next lies in the second pass,
    // which is silent unless the loop wraps round.
    loopback.Render(48000 * 4);  // one whole pass of the 4 s loop
    double later = Rms(loopback.Render(4800));
    EXPECT_GT(later, 0.005);
    EXPECT_TRUE(i->audioSource->isPlaying());
}

TEST_F(SoundTest, ABrokenDefinitionNamesTheFileAndTheField) {
    testsupport::TempDir dir;
    // The blend of 1.5 is what gets refused. The message has to give both the file and the field,
    // so that whoever edits the data can find the place.
    dir.Write("assets/sounds/bad.json",
              R"({"class": "SoundDefinition", "fields": {"clips": [], "spatialBlend": 1.5}})");
    dir.Write("assets/sounds/group.json",
              R"({"class": "SoundDefinition", "fields": {"mixerGroup": "Nowhere"}})");
    // The temporary folder becomes the only root, so both files are looked up there and nowhere
    // else.
    engine::DataPaths::SetRoots({dir.path()});
    try {
        engine::AssetCache::current().Load<game::SoundDefinition>("assets/sounds/bad.json");
        // Reached only if loading succeeds, which would mean the bad value was accepted.
        FAIL() << "expected an error";
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("assets/sounds/bad.json: field 'spatialBlend'"),
                  std::string::npos)
            << e.what();
    }
    // A mixer group that does not exist is an error too, not a silent fallback to some default.
    EXPECT_THROW(
        engine::AssetCache::current().Load<game::SoundDefinition>("assets/sounds/group.json"),
        engine::Error);
}

TEST_F(SoundTest, SceneDataSetsUpTheSoundComponents) {
    // References use the ids given in the same data. AtmoManager names 11 and 12 before the
    // children holding them appear, so references must also work forwards. Id 1 belongs to an
    // object, but the listener receives its transform.
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "Point", "position": [10, 0]},
      {"name": "Ears", "components": [
        {"class": "AudioListener"},
        {"class": "VirtualAudioListener", "fields": {"listenerTransforms": [{"ref": 1}]}}]},
      {"name": "Atmo", "components": [
        {"class": "AtmoManager", "fields": {"inside": {"ref": 11}, "outside": {"ref": 12}}}],
       "children": [
        {"name": "Inside", "components": [{"id": 11, "class": "AudioSource", "fields": {
          "clip": "sounds/ambience-inside.wav", "loop": true, "playOnAwake": false, "volume": 0.6}}]},
        {"name": "Outside", "components": [{"id": 12, "class": "AudioSource", "fields": {
          "clip": "sounds/ambience-outside.wav", "loop": true, "playOnAwake": false}}]}]},
      {"name": "Music", "components": [
        {"class": "AudioSource", "fields": {"clip": "sounds/music-loop.wav", "loop": true}},
        {"class": "MusicPlayer"}]},
      {"name": "Hum", "components": [{"class": "SoundSource", "fields": {
        "soundDefinition": "assets/sounds/ambience-outside.json", "startVolume": 0.5}}]},
      {"name": "Pin", "components": [{"class": "CollisionSound", "fields": {
        "sound": "assets/sounds/knock.json", "speedThreshold": 2, "maxSpeed": 6}}]},
      {"name": "Button", "components": [{"class": "AudioEvents", "fields": {
        "downSound": "assets/sounds/grab.json"}}]}
    ]})");
    // This scene brings its own listener.
    engine::DestroyImmediate(listenerObject);
    engine::SceneManager::LoadSceneFromJson("sounds", scene);

    auto* v = game::VirtualAudioListener::instance();
    ASSERT_NE(v, nullptr);
    // The data lists one transform, and the listener holds one more; the listed one comes first.
    ASSERT_EQ(v->listenerTransforms.size(), 2u);
    EXPECT_EQ(v->listenerTransforms[0]->gameObject()->name, "Point");

    auto* atmo = engine::FindObjectOfType<game::AtmoManager>();
    ASSERT_EQ(atmo->allAtmoSources.size(), 2u);
    atmo->SetActiveAtmo(game::AtmoType::Inside);
    EXPECT_TRUE(atmo->inside->isPlaying());
    atmo->SetVolume(0.5f);
    // The loop's designed volume of 0.6 is halved to 0.3.
    EXPECT_FLOAT_EQ(atmo->inside->volume, 0.3f);

    EXPECT_TRUE(game::MusicPlayer::instance()->isPlaying());  // played on activation

    auto* hum = engine::FindObjectOfType<game::SoundSource>();
    // The hum has an instance without any call from the test: loading the scene activated its
    // object, and that started it.
    ASSERT_TRUE(hum->instance);
    EXPECT_TRUE(hum->instance->definition->loop);

    auto* pin = engine::FindObjectOfType<game::CollisionSound>();
    EXPECT_EQ(pin->speedThreshold, 2);
    EXPECT_EQ(pin->minVolume, 0.5f);  // unset fields keep their defaults
    EXPECT_EQ(pin->sound->displayName(), "knock");
}

TEST_F(SoundTest, DataCallsPlayWithTheObjectThatPlaysIt) {
    auto* grab =
        engine::AssetCache::current().Load<game::SoundDefinition>("assets/sounds/grab.json");
    const engine::MethodInfo* play = grab->classInfo().FindMethod("Play");
    ASSERT_NE(play, nullptr);
    // Marks the method as taking an object, so data can pass whichever object triggers the call.
    EXPECT_EQ(play->arg, engine::ArgKind::Object);
    auto* hand = engine::GameObject::Create("Hand");
    hand->transform()->SetPosition({2, 3, 0});
    // A component unrelated to playing sounds is enough as the argument: the call finds the
    // transform of the object it sits on, as the position below shows.
    auto* anyComponent = hand->AddComponent<engine::AudioListener>();
    play->invoke(*grab, static_cast<engine::Object*>(anyComponent));
    ASSERT_EQ(activeFromPool().size(), 1u);
    EXPECT_EQ(activeFromPool().front()->transform()->position(), (engine::Vec3{2, 3, 0}));
}

TEST_F(SoundTest, ASoundScaleFileNamesItsPitchesAndDefinitions) {
    testsupport::TempDir dir;
    dir.Write("assets/scales/knocks.json", R"({"class": "SoundScale", "fields": {"tones": [
      {"tonePitch": "A1", "sound": "assets/sounds/knock.json"},
      {"tonePitch": "Cx3", "sound": "assets/sounds/plug.json"}]}})");
    // The temporary folder supplies the scale, while the knock and plug definitions it refers to
    // come from the regular data folders. With the first root alone those references could not be
    // resolved.
    engine::DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
    auto* scale = engine::AssetCache::current().Load<game::SoundScale>("assets/scales/knocks.json");
    ASSERT_NE(scale->GetTone(game::TonePitch::Cx3), nullptr);
    EXPECT_EQ(scale->GetTone(game::TonePitch::Cx3)->sound->displayName(), "plug");
    EXPECT_EQ(scale->GetTone(game::TonePitch::A1)->sound->displayName(), "knock");
    // A pitch that the file does not list gives null, just as in a scale built in code.
    EXPECT_EQ(scale->GetTone(game::TonePitch::A3), nullptr);
}
