// In-betweening keyed poses onto the 12 frames per second clock, and where the skeleton puts
// a pose's joints.
#include <gtest/gtest.h>

#include <cmath>

#include "FigureFixture.h"
#include "tools/bake/FigureDrawing.h"
#include "tools/bake/FigureSkeleton.h"
#include "tools/bake/FigureSource.h"
#include "tools/bake/InkDrawing.h"

namespace bake::testing {
namespace {

Rig TestRig() {
    return ParseRig(nlohmann::json::parse(SmallRig()), "rig.json");
}

FigureAnimation Parse(const std::string& animation, const Rig& rig) {
    return ParseFigureGroup(nlohmann::json::parse(Group(animation)), "walk.json", "person", "walk",
                            rig)
        .animations.at(0);
}

TEST(FigureInBetween, TheDurationGivesOneFrameForEveryTwelfthOfASecond) {
    const Rig rig = TestRig();
    const struct {
        const char* duration;
        int frames;
    } cases[] = {{"0.0833", 1}, {"0.5", 6}, {"0.6667", 8}, {"1", 12}, {"1.25", 15}};
    for (const auto& c : cases) {
        const auto a = Parse(R"({"name": "anim-x", "duration": )" + std::string(c.duration) +
                                 R"(, "keys": [{"at": 0, "pose": "stand"}]})",
                             rig);
        EXPECT_EQ(a.frames, c.frames) << c.duration;
        EXPECT_EQ(InBetween(a).size(), static_cast<size_t>(c.frames)) << c.duration;
        EXPECT_EQ(a.offsets.size(), static_cast<size_t>(c.frames)) << c.duration;
    }
}

TEST(FigureInBetween, AnglesRunBetweenTheKeysAndTheLastKeyIsHeld) {
    const Rig rig = TestRig();
    // Keys at frame 0 and frame 4 (linear), then a held key from 0.5 s; the animation is
    // 8 frames, so frames 6 and 7 hold the last pose.
    const auto a = Parse(R"({"name": "anim-bend", "duration": 0.6667, "keys": [
        {"frame": 0, "lean": 0, "armNear": [0, 0], "ease": "linear"},
        {"frame": 4, "lean": 40, "armNear": [80, -20], "ease": "inout"},
        {"at": 0.5, "lean": 20, "armNear": [40, 0]}]})",
                         rig);
    const auto frames = InBetween(a);
    ASSERT_EQ(frames.size(), 8u);
    const double linear[] = {0, 10, 20, 30, 40};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_NEAR(frames[i].pose.lean, linear[i], 1e-9) << "frame " << i;
        EXPECT_NEAR(frames[i].pose.armNear.root, 2 * linear[i], 1e-9) << "frame " << i;
        EXPECT_NEAR(frames[i].pose.armNear.bend, -linear[i] / 2, 1e-9) << "frame " << i;
    }
    // Eased in and out: frame 5 lies half way between frames 4 and 6.
    EXPECT_NEAR(frames[5].pose.lean, 30, 1e-9);
    EXPECT_NEAR(frames[6].pose.lean, 20, 1e-9);
    EXPECT_NEAR(frames[7].pose.lean, 20, 1e-9);
}

TEST(FigureInBetween, AnEasedKeyStartsAndEndsSlowly) {
    const Rig rig = TestRig();
    const auto a = Parse(R"({"name": "anim-ease", "duration": 0.5, "keys": [
        {"at": 0, "lean": 0}, {"at": 0.5, "lean": 60}]})",
                         rig);
    const auto frames = InBetween(a);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_LT(frames[1].pose.lean, 10);  // linear would be 10
    EXPECT_NEAR(frames[3].pose.lean, 30, 1e-9);
    EXPECT_GT(frames[5].pose.lean, 50);
}

TEST(FigureSkeleton, AStandingFigureHasItsFeetOnTheFloorAndItsHeadOnTop) {
    const Rig rig = TestRig();
    const Skeleton s = SkeletonOf(rig, Pose{});
    EXPECT_NEAR(s.legNear.end.y, 3, 1e-9);  // the ankle just above the floor
    EXPECT_NEAR(s.legNear.end.x, 0, 1e-9);
    const double top = s.head.y + rig.headRadius;
    EXPECT_GT(top, 190);
    EXPECT_LT(top, 215);
    // Swinging the near arm forward moves the hand to the front (−x) of the shoulder.
    Pose reach;
    reach.armNear = {90, 0, 0};
    const Skeleton r = SkeletonOf(rig, reach);
    EXPECT_NEAR(r.armNear.end.x, r.armNear.root.x - rig.upperArm - rig.foreArm, 1e-9);
    EXPECT_NEAR(r.armNear.end.y, r.armNear.root.y, 1e-9);
}

TEST(FigureSkeleton, TurnedRoundAFigureIsItsOwnMirrorImage) {
    const Rig rig = TestRig();
    Pose left;
    left.armNear = {60, 20, 0};
    left.armFar = {-30, 10, 0};
    Pose right = left;
    right.front = 2;
    for (Bone bone : {Bone::HandNear, Bone::HandFar, Bone::Head}) {
        const BonePlace a = PlaceOf(rig, left, bone), b = PlaceOf(rig, right, bone);
        EXPECT_NEAR(b.point.x, -a.point.x, 1e-9);
        EXPECT_NEAR(b.point.y, a.point.y, 1e-9);
    }
}

TEST(FigureProps, AKeysPropIsDrawnOnItsBoneAndFollowsIt) {
    // A filled square 40 pixels in front of the near hand as it hangs at rest.
    const Rig rig = ParseRig(nlohmann::json::parse(R"({"canvas": [300, 260], "pivot": [150, 20],
        "props": [{"name": "bag", "bone": "handNear", "shapes": [
          {"type": "rect", "center": [-40, 0], "size": [16, 16], "fill": "ink"}]}]})"),
                             "rig.json");
    for (const double shoulder : {0.0, 90.0}) {
        FigureFrame frame;
        frame.pose.armNear = {shoulder, 0, 0};
        const BonePlace hand = PlaceOf(rig, frame.pose, Bone::HandNear);
        // The square's centre turns with the hand about the wrist.
        const double a = hand.angle * 3.14159265358979 / 180;
        const int x = static_cast<int>(rig.pivot.x + hand.point.x - 40 * std::cos(a));
        const int y = static_cast<int>(rig.pivot.y + hand.point.y - 40 * std::sin(a));
        auto inkAt = [&](const FigureFrame& f) {
            const Image image = DrawFrame(FigureShapes(rig, f, 1, "test"), 0);
            return image.Pixel(x, image.height - 1 - y)[3];
        };
        EXPECT_EQ(inkAt(frame), 0) << "without the prop, shoulder " << shoulder;
        frame.props = {"bag"};
        EXPECT_EQ(inkAt(frame), 255) << "with the prop, shoulder " << shoulder;
    }
}

}  // namespace
}  // namespace bake::testing
