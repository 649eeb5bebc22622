// The clink of a bendable figure crossing its thresholds: the faster the bend moves through
// one, the louder its sound, from half volume at 5 bends a second or less to full volume at
// 20 or more; the way back to 0 plays the other sound.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundTestSupport.h"
#include "game/puppets/FromToPuppet.h"
#include "game/puppets/PuppetPose.h"

using namespace engine;

namespace {

class FromToPuppetSoundTest : public soundtest::SoundTest {
protected:
    static constexpr float kFrameTime = 1.0f / 60;

    // A figure with one limb that its end pose moves up, and a sound for each crossing.
    game::FromToPuppet* Puppet() {
        GameObject* root = GameObject::Create("Figure");
        root->SetActive(false);
        Transform* limb = GameObject::Create("Limb", root->transform())->transform();
        auto* end =
            GameObject::Create("End pose", root->transform())->AddComponent<game::PuppetPose>();
        limb->SetLocalPosition({0, 2, 0});
        end->Save(limb);
        limb->SetLocalPosition({0, 0, 0});
        auto* puppet = root->AddComponent<game::FromToPuppet>();
        puppet->endPose = end;
        puppet->upThresholdCrossedSound.asset = up = Definition();
        puppet->downThresholdCrossedSound.asset = down = Definition();
        root->SetActive(true);
        return puppet;
    }
    // The pointer held over the puppet at `pixels` along the axis from where it went down.
    static void HoldAt(game::FromToPuppet* puppet, float pixels) {
        puppet->Step({{100 + pixels, 100}, true, false, true}, kFrameTime);
    }
    // The normalized volume of the one sound of `definition` playing now (-1: none or more).
    float VolumeOf(game::SoundDefinition* definition) {
        float volume = -1;
        int count = 0;
        for (auto& ref : activeFromPool())
            if (GameObject* o = ref.get())
                if (auto* instance = o->GetComponent<game::SoundInstance>())
                    if (instance->definition == definition) {
                        volume = instance->normalizedVolume();
                        ++count;
                    }
        return count == 1 ? volume : -1;
    }

    game::SoundDefinition *up = nullptr, *down = nullptr;
};

TEST_F(FromToPuppetSoundTest, TheFasterTheBendCrossesTheLouderItsSound) {
    struct Case {
        float bendPerSecond, volume;
    };
    // The bend reaches bendPerSecond / 60 in one frame from 0; 50 pixels are the full bend.
    for (const Case& c :
         {Case{3, 0.5f}, Case{5, 0.5f}, Case{12.5f, 0.75f}, Case{20, 1}, Case{45, 1}}) {
        SCOPED_TRACE(testing::Message() << c.bendPerSecond << " bends a second");
        game::FromToPuppet* puppet = Puppet();
        HoldAt(puppet, 0);
        const float pixels = c.bendPerSecond * kFrameTime * puppet->dist;
        HoldAt(puppet, pixels);
        ASSERT_TRUE(puppet->inverted) << "crossed the up threshold";
        EXPECT_NEAR(VolumeOf(up), c.volume, 0.01f);
        EXPECT_EQ(VolumeOf(down), -1) << "not the way back";

        // Back to 0 at the same speed: the down crossing's sound, as loud.
        HoldAt(puppet, 0);
        ASSERT_FALSE(puppet->inverted);
        EXPECT_NEAR(VolumeOf(down), c.volume, 0.01f);
        puppet->gameObject()->SetActive(false);
    }
}

}  // namespace
