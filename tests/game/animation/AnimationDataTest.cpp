// Animation data: the file format as the bake writes it, the registry by name, and the
// travel of an animation from a frame to its end.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/render/Sprite.h"
#include "game/animation/SpriteUtils.h"
#include "game/audio/SoundDefinition.h"
#include "tests/game/animation/AnimationFixture.h"

using animtest::Frame;
using animtest::Json;
using game::SpriteAnimation;
using ::testing::HasSubstr;

namespace {

// Writes animation files as JSON, reads them back through Load or through a manager from
// MakeManager, and checks frames, names and summed travel. The manager tests write their files
// first and then make the manager, which registers what its folders hold. Lookups are compared by
// pointer, so a manager and Load must hand out the same object for one file. A broken file makes a
// direct load throw, while a manager logs it and registers the rest.
TEST_F(AnimationTest, AFileInTheDocumentedFormatLoadsWithInlineAndSharedDrawings) {
    // Written as a file of its own so that the second frame below can name it by path, where the
    // first frame spells its drawing out inline.
    data.Write("fixtures/animations/shared/pose.json",
               R"({"class": "CompoundSprite", "fields": {"sprite": "atlases/fig#f1",
                   "secondaryPivotOffset": [-31, 42], "secondaryPivotAngle": 15}})");
    data.Write("fixtures/animations/test/anim-walk-loop-walk.json", R"({
      "class": "SpriteAnimation",
      "fields": {
        "flipDirectionAtEnd": true,
        "frames": [
          {"compoundSprite": {"sprite": "atlases/fig#f0", "shadowSprite": "atlases/fig#shadow",
                              "shadowSpriteMirrored": "atlases/fig#shadowm",
                              "additionalSprite": "atlases/fig#pin"},
           "offset": [-10, 0], "events": ["impact", "invert"], "sound": "assets/sounds/grab.json"},
          {"compoundSprite": "fixtures/animations/shared/pose.json", "offset": [-10, 2]},
          {"compoundSprite": null, "offset": [5, 5]}
        ]
      }})");
    SpriteAnimation* a = Load("anim-walk-loop-walk");
    // Stops the test on a wrong count, since frames 0 to 2 are indexed below.
    ASSERT_EQ(a->frameCount(), 3);
    // The JSON holds no name; this one matches the file's name without folder and extension.
    EXPECT_EQ(a->cachedName(), "anim-walk-loop-walk");
    EXPECT_TRUE(a->flipDirectionAtEnd);
    EXPECT_FALSE(a->hasTemplate());
    const game::SpriteAnimationFrame& f0 = a->frames[0];
    ASSERT_TRUE(f0.compoundSprite);
    EXPECT_EQ(f0.compoundSprite->sprite->name(), "f0");
    EXPECT_EQ(f0.compoundSprite->shadowSpriteMirrored->name(), "shadowm");
    EXPECT_EQ(f0.compoundSprite->additionalSprite->name(), "pin");
    EXPECT_EQ(f0.events, (std::vector<std::string>{"impact", "invert"}));
    EXPECT_TRUE(f0.sound);
    EXPECT_EQ(f0.offset.x, -10);
    const game::CompoundSprite* shared = a->frames[1].compoundSprite.get();
    ASSERT_NE(shared, nullptr);
    // The shared drawing keeps the path of its own file, not that of the animation that refers to
    // it.
    EXPECT_EQ(shared->path, "fixtures/animations/shared/pose.json");
    EXPECT_EQ(shared->secondaryPivotOffset.x, -31);
    EXPECT_EQ(shared->secondaryPivotAngle, 15);
    EXPECT_TRUE(a->frames[1].events.empty());  // absent: none
    // A null drawing still makes a frame: it counts among the three, with an empty reference.
    EXPECT_FALSE(a->frames[2].compoundSprite);
}

TEST_F(AnimationTest, ABrokenFrameNamesTheFileAndTheField) {
    // The first frame is good and the other two are wrong in different ways, an unknown sprite and
    // a misspelt field. The checks below want both in one error, so loading must not stop at the
    // first fault. Indices count from 0, so the unknown sprite is in frames[1].
    data.Write("fixtures/animations/test/broken.json",
               R"({"class": "SpriteAnimation", "fields": {"frames": [
                   {"compoundSprite": {"sprite": "atlases/fig#f0"}},
                   {"compoundSprite": {"sprite": "atlases/fig#nosuch"}},
                   {"compoundSprite": {"sprit": "atlases/fig#f0"}}]}})");
    try {
        Load("broken");
        FAIL() << "a broken animation file loaded";
    } catch (const engine::Error& e) {
        std::string m = e.what();
        EXPECT_THAT(m, HasSubstr("fixtures/animations/test/broken.json"));
        EXPECT_THAT(m, HasSubstr("frames[1].compoundSprite.sprite"));
        EXPECT_THAT(m, HasSubstr("nosuch"));
        EXPECT_THAT(m, HasSubstr("no field 'sprit'"));
    }
}

TEST_F(AnimationTest, CachedNameIsReadOnceAndAfreshWhenTheAssetIsEnabledAgain) {
    WriteAnim("anim-lie", {Frame("f0")});
    SpriteAnimation* a = Load("anim-lie");
    // This first call stores the name. It has to come before the changes below, or there would be
    // no older value to keep.
    EXPECT_EQ(a->cachedName(), "anim-lie");
    a->name = "renamed";
    // With the path gone, `name` is what a fresh reading has left to go by.
    a->path.clear();
    EXPECT_EQ(a->cachedName(), "anim-lie");
    // OnEnable drops the stored name, so the next call reads it again.
    a->OnEnable();
    EXPECT_EQ(a->cachedName(), "renamed");
}

TEST_F(AnimationTest, TheManagerFindsEveryAnimationOfItsFoldersByExactName) {
    WriteAnim("anim-side", {Frame("f0")});
    // The last argument is the folder; Load must be given the same one to reach this file.
    WriteAnim("anim-lie", {Frame("f1")}, false, "other");
    game::AnimationManager* m = MakeManager();
    EXPECT_EQ(m->GetAnimationByName("anim-side"), Load("anim-side"));
    EXPECT_EQ(m->GetAnimationByName("anim-lie"), Load("anim-lie", "other"));
    // A miss gives null from FindAnimation, while GetAnimationByName throws, as checked next.
    EXPECT_EQ(m->FindAnimation("anim-Side"), nullptr);  // case-sensitive
    try {
        m->GetAnimationByName("anim-nosuch");
        FAIL();
    } catch (const engine::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("no animation is named 'anim-nosuch'"));
    }
    // Neither kind of miss writes to the error log; reporting is left to the caller.
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(AnimationTest, ANameTakenTwiceIsOneErrorNamingBothFilesAndTheRestStillRegister) {
    WriteAnim("anim-side", {Frame("f0")}, false, "a");
    WriteAnim("anim-side", {Frame("f1")}, false, "b");
    WriteAnim("anim-lie", {Frame("f2")}, false, "b");
    // A number where the list of frames belongs, so this file fails to load while the manager
    // gathers its folders.
    data.Write("fixtures/animations/b/anim-bad.json",
               R"({"class": "SpriteAnimation", "fields": {"frames": 3}})");
    game::AnimationManager* m = MakeManager();
    auto errors = log.Messages(engine::LogLevel::Error);
    // The clash and the broken file share a single log entry. The assertion also guards the
    // errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                HasSubstr("'anim-side' is taken twice: by fixtures/animations/a/anim-side.json "
                          "and by fixtures/animations/b/anim-side.json"));
    EXPECT_THAT(errors[0], HasSubstr("fixtures/animations/b/anim-bad.json"));
    EXPECT_EQ(m->GetAnimationByName("anim-side"), Load("anim-side", "a"));  // the first keeps it
    // This animation lies in the same folder as the clashing and the broken file, and is
    // registered all the same.
    EXPECT_NE(m->FindAnimation("anim-lie"), nullptr);
}

TEST_F(AnimationTest, GameScenePublishesTheSceneManagerFoundOnCreation) {
    WriteAnim("anim-side", {Frame("f0")});
    // The manager must exist before the GameScene component is added, because the scene looks for
    // it at that moment.
    game::AnimationManager* m = MakeManager();
    auto* go = engine::GameObject::Create("Scene");
    go->AddComponent<game::GameScene>();
    EXPECT_EQ(game::GameScene::animationManager(), m);
    EXPECT_EQ(game::AnimationManager::current(), m);
}

// Frames (10, 0), (20, 0), (30, 8) at 80 pixels per unit, with an empty frame between
// that carries an offset of its own.
TEST_F(AnimationTest, AddedWorldOffsetsSumTheRestOfTheAnimationInItsDrawingsUnits) {
    WriteAnim("three", {Frame("f0", {10, 0}), Frame("", {500, 500}), Frame("f1", {20, 0}),
                        Frame("f2", {30, 8})});
    // An animation without frames, for the edge of the range check.
    WriteAnim("none", {});
    SpriteAnimation* three = Load("three");
    SpriteAnimation* none = Load("none");
    struct Case {
        SpriteAnimation* anim;
        int start;
        engine::Vec3 expected;
    };
    // From frame 0, x is (10 + 20 + 30) / 80 = 0.75 and y is 8 / 80 = 0.1; the empty frame's 500
    // is left out. Starting on that empty frame gives 50 / 80 = 0.625, and on the last frame 30 /
    // 80 = 0.375. Start 0 is allowed even when there are no frames, and the sum is then zero.
    for (const Case& c : {Case{three, 0, {0.75f, 0.1f, 0}}, Case{three, 3, {0.375f, 0.1f, 0}},
                          Case{three, 1, {0.625f, 0.1f, 0}}, Case{none, 0, {0, 0, 0}}}) {
        SCOPED_TRACE(c.anim->cachedName() + " from " + std::to_string(c.start));
        rendertest::ExpectNear(game::SpriteUtils::GetAddedWorldOffsets(*c.anim, c.start),
                               c.expected);
    }
    // `three` has four frames counting the empty one, so 4 is just past its end. For `none` only 0
    // is accepted, so 1 is refused, as is a negative start.
    for (auto [anim, start] : {std::pair{three, 4}, std::pair{none, 1}, std::pair{three, -1}}) {
        try {
            game::SpriteUtils::GetAddedWorldOffsets(*anim, start);
            ADD_FAILURE() << "no error from frame " << start;
        } catch (const engine::Error& e) {
            // Compares the whole text, so the message carries neither the animation's name nor the
            // number.
            EXPECT_STREQ(e.what(), "start frame not in range");
        }
    }
}

}  // namespace
