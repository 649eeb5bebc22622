// Frame sounds: played with the renderer's volume each time their frame is shown, also when
// a loop shows it again and on every tick a template animation holds on it.
#include <gmock/gmock.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstance.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "game/util/ObjectPoolInstantiator.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

using animtest::Figure;
using animtest::Frame;

namespace {

class FrameSoundTest : public AnimationTest {
protected:
    FrameSoundTest() {
        game::SoundDefinitionPlayer::isAudioEnabled = true;
        auto* listener = engine::GameObject::Create("Listener");
        listener->AddComponent<engine::AudioListener>();
        listener->AddComponent<game::VirtualAudioListener>();
        sounds = engine::GameObject::Create("Sounds")->AddComponent<game::SoundInstanceManager>();
        // A step sound of 2 s (it outlasts the test), kept where the animations name it.
        engine::AudioSamples samples;
        samples.channels = 1;
        samples.frequency = 48000;
        samples.data.assign(96000, 0.1f);
        auto step = std::make_unique<game::SoundDefinition>();
        step->clips.push_back({engine::AudioClip::Create("step", samples)});
        engine::AssetCache::current().Add("fixtures/sounds/step.json", std::move(step));
        data.Write(
            "templates/puppet.json",
            R"({"root": {"name": "Puppet", "components": [{"class": "AnimationTemplateInstance"}]}})");
        animtest::Json loud = Frame("f0");
        loud["sound"] = "fixtures/sounds/step.json";
        WriteAnim("walk", {loud, Frame("f1")});
        WriteAnim("hold", {loud}, false, "test", "templates/puppet.json");
        MakeManager();
    }
    size_t Playing() { return sounds->instantiator->activeFromPool.size(); }
    game::SoundInstanceManager* sounds = nullptr;
};

TEST_F(FrameSoundTest, EveryShowingOfTheFramePlaysItsSoundAtTheRenderersVolume) {
    Figure f = Figure::Make("Figure");
    f.renderer->volume = 0.4f;
    f.controller->AddToQueue("walk");
    std::vector<size_t> playing;
    for (int i = 0; i < 5; ++i) {  // frames 0, 1, 0, 1, 0 of the looping walk
        runtime.StepFrame(1.0f / 60);
        f.controller->UpdateAnimation();
        playing.push_back(Playing());
    }
    EXPECT_THAT(playing, ::testing::ElementsAre(1u, 1u, 2u, 2u, 3u));
    for (auto& go : sounds->instantiator->activeFromPool) {
        auto* instance = go->GetComponent<game::SoundInstance>();
        EXPECT_NEAR(instance->normalizedVolume(), 0.4f, 1e-4f);
    }
    // Held by its template instance, the frame sounds again at every tick.
    f.controller->PlayImmediately("hold");
    for (int i = 0; i < 3; ++i) {
        runtime.StepFrame(1.0f / 60);
        f.controller->UpdateAnimation();
    }
    EXPECT_EQ(Playing(), 3u + 1 + 3);
}

}  // namespace
