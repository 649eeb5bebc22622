// The figure library under content/figures: it parses, and the walk reads as a walk — a foot
// on the floor stays where it was put while the offsets carry the body along it, through the
// loop's seam and from the start of a walk to its stop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BakeTestFolder.h"
#include "tools/bake/FigureBake.h"
#include "tools/bake/FigureSkeleton.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr double kOnTheFloor = 4.5;  // an ankle this low carries the figure
constexpr double kSlide = 1.5;       // pixels a planted foot may drift between frames
constexpr double kInk = 1;           // a joint may sink into the floor line by this much

struct Library {
    Rig rig;
    std::map<std::string, FigureAnimation> byName;
};

Library LoadPerson() {
    const fs::path folder = fs::path(LE_CONTENT_DIR) / "figures/person";
    Library library{LoadRig(folder / kRigFile), {}};
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename() == kRigFile || e.path().extension() != ".json") continue;
        for (auto& a : LoadFigureGroup(e.path(), library.rig).animations) {
            library.byName[a.name] = std::move(a);
        }
    }
    return library;
}

// Plays animations one after another and checks that a foot on the floor in two following
// frames stays put on the floor (its place in the world: the offsets so far plus its place
// in the drawing).
void ExpectFeetDoNotSlide(const Library& library, const std::vector<std::string>& sequence) {
    double travelled = 0;
    std::optional<Skeleton> previous;
    double previousTravel = 0;
    std::string previousFrame;
    for (const auto& name : sequence) {
        const auto it = library.byName.find(name);
        ASSERT_NE(it, library.byName.end()) << name;
        const auto frames = InBetween(it->second);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Skeleton s = SkeletonOf(library.rig, frames[i].pose);
            const std::string here = name + " frame " + std::to_string(i);
            if (previous) {
                const LimbJoints* now[] = {&s.legNear, &s.legFar};
                const LimbJoints* before[] = {&previous->legNear, &previous->legFar};
                for (int leg = 0; leg < 2; ++leg) {
                    if (now[leg]->end.y > kOnTheFloor || before[leg]->end.y > kOnTheFloor) continue;
                    const double drift =
                        (travelled + now[leg]->end.x) - (previousTravel + before[leg]->end.x);
                    EXPECT_LE(std::abs(drift), kSlide) << (leg ? "far" : "near") << " foot from "
                                                       << previousFrame << " to " << here;
                }
            }
            previous = s;
            previousTravel = travelled;
            previousFrame = here;
            travelled += it->second.offsets[i].x;
        }
    }
}

TEST(FigureLibrary, TheWalkLoopKeepsItsPlantedFeetThroughTheSeam) {
    const Library library = LoadPerson();
    ExpectFeetDoNotSlide(library, {"anim-walk-loop-walk", "anim-walk-loop-walk"});
    // 8 frames a cycle, about 20 px a frame: a walk, not a shuffle or a run.
    const auto& walk = library.byName.at("anim-walk-loop-walk");
    EXPECT_EQ(walk.frames, 8);
    double x = 0;
    for (const auto& o : walk.offsets) x += o.x;
    EXPECT_NEAR(x, -160, 20);
}

TEST(FigureLibrary, StartingAndStoppingAWalkKeepTheFeetPlanted) {
    const Library library = LoadPerson();
    ExpectFeetDoNotSlide(library, {"anim-side", "anim-side-leave-walk", "anim-walk-loop-walk",
                                   "anim-walk-stop-stupsrelaxed", "anim-stupsrelaxed"});
}

TEST(FigureLibrary, NoFrameReachesThroughTheFloor) {
    const Library library = LoadPerson();
    for (const auto& [name, animation] : library.byName) {
        const auto frames = InBetween(animation);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Skeleton s = SkeletonOf(library.rig, frames[i].pose);
            const struct {
                const char* part;
                double y;
            } parts[] = {{"head", s.head.y - library.rig.headRadius},
                         {"near elbow", s.armNear.middle.y},
                         {"near hand", s.armNear.end.y},
                         {"far elbow", s.armFar.middle.y},
                         {"far hand", s.armFar.end.y},
                         {"near knee", s.legNear.middle.y},
                         {"near ankle", s.legNear.end.y},
                         {"far knee", s.legFar.middle.y},
                         {"far ankle", s.legFar.end.y}};
            for (const auto& p : parts) {
                EXPECT_GE(p.y, -kInk) << name << " frame " << i << ": the " << p.part;
            }
        }
    }
}

// The pose an animation hands on to the one queued after it: the key it runs toward at its
// very end, or else the pose of its last frame.
Pose HandedOn(const FigureAnimation& a) {
    if (std::abs(a.keys.back().at * kFramesPerSecond - a.frames) < 1e-6) return a.keys.back().pose;
    return InBetween(a).back().pose;
}

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The largest distance between the same joint in two skeletons.
double Jump(const Skeleton& a, const Skeleton& b) {
    const std::pair<Point, Point> joints[] = {{a.head, b.head},
                                              {a.pelvis, b.pelvis},
                                              {a.armNear.middle, b.armNear.middle},
                                              {a.armNear.end, b.armNear.end},
                                              {a.armFar.middle, b.armFar.middle},
                                              {a.armFar.end, b.armFar.end},
                                              {a.legNear.middle, b.legNear.middle},
                                              {a.legNear.end, b.legNear.end},
                                              {a.legFar.middle, b.legFar.middle},
                                              {a.legFar.end, b.legFar.end}};
    double most = 0;
    for (const auto& [p, q] : joints) most = std::max(most, Distance(p, q));
    return most;
}

TEST(FigureLibrary, AnAnimationAndTheOneQueuedAfterItMeetWithoutAJump) {
    const Library library = LoadPerson();
    std::vector<std::pair<std::string, std::string>> queued = {
        {"anim-side", "anim-side-leave-walk"},
        {"anim-side-leave-walk", "anim-walk-loop-walk"},
        {"anim-walk-loop-walk", "anim-walk-stop-stupsrelaxed"},
        {"anim-walk-stop-stupsrelaxed", "anim-stupsrelaxed"},
        {"anim-lie", "anim-lie-getup-side"},
        {"anim-lie-getup-side", "anim-side"},
        {"anim-stupsrelaxed", "anim-stupsrelaxed-active-stupstense"},
        {"anim-stupsrelaxed-active-stupstense", "anim-stupstense"},
        {"anim-direct-poke-stupstense", "anim-stupstense"},
        {"anim-direct-hit-stupstense", "anim-stupstense"},
        {"anim-lieedge", "anim-lieedge-impact"},
        {"anim-lieedge-impact", "anim-lieedge-end"},
        {"anim-lieflat", "anim-lieflat-impact"},
        {"anim-lieflat-impact", "anim-lieflat-end"}};
    for (int n = 1; n <= 3; ++n) {
        const std::string feedback = "anim-side-feedback" + std::to_string(n);
        queued.push_back({"anim-side", feedback});
        queued.push_back({feedback, "anim-side"});
    }
    for (const char* s : {"0", "1", "2"}) {
        for (const char* act : {"-poke-", "-hit-"}) {
            const std::string name = std::string("anim-stupstense") + act + s + "-stupstense";
            queued.push_back({"anim-stupstense", name});
            queued.push_back({name, "anim-stupstense"});
        }
        const std::string relax = std::string("anim-stupstense-") + s + "-stupsrelaxed";
        queued.push_back({"anim-stupstense", relax});
        queued.push_back({relax, "anim-stupsrelaxed"});
        const std::string passive = std::string("anim-stupsrelaxed-passive-") + s + "-stupstense";
        queued.push_back({"anim-stupsrelaxed", passive});
        queued.push_back({passive, "anim-stupstense"});
    }
    for (const char* lying : {"lieslope", "lieedge", "lieflat"}) {
        const std::string fall = std::string("anim-stupsrelaxed-fall-") + lying;
        queued.push_back({"anim-stupsrelaxed", fall});
        queued.push_back({fall, std::string("anim-") + lying});
    }
    constexpr double kMostJump = 3;  // pixels any joint may move between the two
    for (const auto& [first, next] : queued) {
        ASSERT_TRUE(library.byName.count(first)) << first;
        ASSERT_TRUE(library.byName.count(next)) << next;
        const Skeleton end = SkeletonOf(library.rig, HandedOn(library.byName.at(first)));
        const Skeleton start = SkeletonOf(library.rig, InBetween(library.byName.at(next))[0].pose);
        EXPECT_LE(Jump(end, start), kMostJump) << first << " then " << next;
    }
}

class FigureLibraryBake : public testing::BakeTestFolder {};

TEST_F(FigureLibraryBake, EveryFrameFitsItsCanvasAndEveryAnimationIsWritten) {
    BakeOptions options{LE_CONTENT_DIR, out, false, false, false, "test"};
    const BakeReport report = Bake(options);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    const Library library = LoadPerson();
    for (const auto& [name, animation] : library.byName) {
        EXPECT_TRUE(fs::exists(out / "assets/animations/person" / (name + ".json"))) << name;
    }
}

}  // namespace
}  // namespace bake
