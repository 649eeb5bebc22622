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
constexpr double kInk = 1;          // a joint may sink into the floor line by this much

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
                    const double drift = (travelled + now[leg]->end.x) -
                                         (previousTravel + before[leg]->end.x);
                    EXPECT_LE(std::abs(drift), kSlide)
                        << (leg ? "far" : "near") << " foot from " << previousFrame << " to "
                        << here;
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
                         {"near elbow", s.armNear.middle.y}, {"near hand", s.armNear.end.y},
                         {"far elbow", s.armFar.middle.y},   {"far hand", s.armFar.end.y},
                         {"near knee", s.legNear.middle.y},  {"near ankle", s.legNear.end.y},
                         {"far knee", s.legFar.middle.y},    {"far ankle", s.legFar.end.y}};
            for (const auto& p : parts) {
                EXPECT_GE(p.y, -kInk) << name << " frame " << i << ": the " << p.part;
            }
        }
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
