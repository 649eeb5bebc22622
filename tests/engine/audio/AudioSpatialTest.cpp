/*
 * Plays a 440 Hz tone into a loopback device and judges the rendered samples by the level of each
 * side or by their count of zero crossings. The fixture gives each test one clip and one listener
 * that starts at the origin, so a source's position is also its offset from the listener until a
 * test moves or turns it. A move made while a sound plays reaches the mix through a sync, and a
 * short settling render follows before anything is measured.
 */
#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"

namespace {

using namespace engine;
using audiotest::AudioTest;
using audiotest::Loudness;
using audiotest::Rms;
using audiotest::Sine;
using audiotest::ZeroCrossings;

class AudioSpatialTest : public AudioTest {
protected:
    AudioSpatialTest() {
        listenerObject = GameObject::Create("Camera");
        listenerObject->AddComponent<AudioListener>();
    }
    // This initialiser runs after the AudioTest base is built, so the temporary folder and the
    // loopback device already exist. Two seconds outlast what any test here renders from one
    // source, so the tone cannot run out during a measurement.
    AudioClip* tone = WavClip("tone.wav", Sine(440, 2.0f));
    GameObject* listenerObject;

    // The range from 1 to 11 makes levels easy to reckon: at distance 6 the linear roll-off gives
    // (11 - 6) / (11 - 1) = 0.5. Doppler is off so that a move changes only level and side, unless
    // a test turns it on.
    AudioSource* Placed(Vec3 position, float blend = 1) {
        AudioSource* s = Source(tone, position);
        s->spatialBlend = blend;
        s->minDistance = 1;
        s->maxDistance = 11;
        s->dopplerLevel = 0;
        return s;
    }
};

TEST_F(AudioSpatialTest, APlacedSoundIsHeardFromItsSideAFlatOneFromBoth) {
    struct Case {
        float x, y, blend, rotation;
        // When even is set, louderRight is not read.
        bool louderRight, even;
    } cases[] = {
        {+1, 0, 1, 0, true, false},    {-1, 0, 1, 0, false, false},
        {+1, 0, 1, 180, false, false},  // the listener turned round
        {0, +1, 1, 90, true, false},    // turned a quarter anticlockwise: up is on its right
        {0, -1, 1, 90, false, false},  {+1, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        listenerObject->transform()->SetRotation(c.rotation);
        AudioSource* s = Placed({c.x, c.y, 0}, c.blend);
        s->Play();
        std::vector<float> mix = Seconds(0.1);
        // Without the stop, this source would still sound in the next case's mix.
        s->Stop();
        double left = Rms(mix, 0), right = Rms(mix, 1);
        SCOPED_TRACE(testing::Message()
                     << "at " << c.x << ", " << c.y << " blend " << c.blend << " rotation "
                     << c.rotation << ": left " << left << " right " << right);
        ASSERT_GT(left + right, 0.1);
        if (c.even) {
            EXPECT_NEAR(left, right, 1e-3);
        } else {
            EXPECT_GT(c.louderRight ? right : left, 3 * (c.louderRight ? left : right));
        }
    }
}

TEST_F(AudioSpatialTest, RollOffIsLinearBetweenMinAndMaxDistance) {
    auto levelAt = [&](Vec3 p, float blend) {
        AudioSource* s = Placed(p, blend);
        s->Play();
        double level = Loudness(Seconds(0.1));
        s->Stop();
        return level;
    };
    // Distance 1 is minDistance, so this is the full level that the later ones are divided by.
    double near = levelAt({0, 0, 1}, 1);
    ASSERT_GT(near, 0.1);
    EXPECT_NEAR(levelAt({0, 0, 0.5f}, 1) / near, 1.0, 0.01);  // inside minDistance
    EXPECT_NEAR(levelAt({0, 0, 6}, 1) / near, 0.5, 0.01);     // halfway
    listenerObject->transform()->SetPosition({0, 0, -3});
    EXPECT_NEAR(levelAt({0, 0, 3}, 1) / near, 0.5, 0.01);  // 6 from the moved listener
    listenerObject->transform()->SetPosition({0, 0, 0});
    EXPECT_LT(levelAt({0, 0, 11}, 1), 1e-6);  // at maxDistance
    EXPECT_LT(levelAt({0, 0, 50}, 1), 1e-6);
    // Half placed: half of the full sound, half of the rolled-off one.
    double flat = levelAt({0, 0, 6}, 0);
    // At 50 the placed half is silent, which leaves 0.5 * 1 + 0.5 * 0 = 0.5 of the flat level.
    EXPECT_NEAR(levelAt({0, 0, 50}, 0.5f) / flat, 0.5, 0.05);
}

TEST_F(AudioSpatialTest, ASoundFollowsItsObjectAtTheNextSync) {
    AudioSource* s = Placed({-1, 0, 0});
    s->Play();
    std::vector<float> before = Seconds(0.1);
    s->transform()->SetPosition({1, 0, 0});
    SyncAndSettle();
    std::vector<float> after = Seconds(0.1);
    EXPECT_GT(Rms(before, 0), 3 * Rms(before, 1));
    EXPECT_GT(Rms(after, 1), 3 * Rms(after, 0));
}

TEST_F(AudioSpatialTest, DopplerRaisesTheToneOfAnApproachingSound) {
    AudioSource* s = Placed({0, 0, 10});
    s->maxDistance = 1000;
    s->Play();
    // A 440 Hz tone crosses zero 880 times a second, so about 88 crossings are counted here.
    int still = ZeroCrossings(Seconds(0.1));
    // 0.1 s later it is 10 units closer: 100 units a second towards the listener.
    s->dopplerLevel = 1;
    s->transform()->SetPosition({0, 0, 0.5f * 10});
    // The speed comes from the move and the time given here: 5 units in 0.05 s make 100 units a
    // second.
    audio.Sync(0.05);
    Settle();
    double expected = kSpeedOfSound / (kSpeedOfSound - 100);
    EXPECT_NEAR(double(ZeroCrossings(Seconds(0.1))) / still, expected, 0.03);
    // The same move with Doppler off changes nothing.
    s->dopplerLevel = 0;
    s->transform()->SetPosition({0, 0, 0});
    audio.Sync(0.05);
    Settle();
    EXPECT_NEAR(double(ZeroCrossings(Seconds(0.1))) / still, 1.0, 0.02);
}

TEST_F(AudioSpatialTest, ASecondListenerIsIgnoredWithAWarning) {
    GameObject::Create("Other")->AddComponent<AudioListener>()->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only 'Camera' (AudioListener) is heard"));
    // This lies to the right of the first listener but to the left of the second at x = 5, so the
    // louder side tells which one is heard.
    AudioSource* s = Placed({1, 0, 0});
    s->Play();
    std::vector<float> mix = Seconds(0.1);
    EXPECT_GT(Rms(mix, 1), 3 * Rms(mix, 0));  // heard from the first: on the right
}

}  // namespace
