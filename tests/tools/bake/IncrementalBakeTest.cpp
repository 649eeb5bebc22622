// Incremental bakes: an unchanged source leaves its outputs untouched, a changed one rebakes only
// its own outputs, and the outputs of a removed source go with it.
#include <gtest/gtest.h>

#include "BakeTestFolder.h"
#include "tools/bake/Bake.h"

namespace bake::testing {
namespace {

// Bakes the same small content folder twice or more and looks at what the later runs touch. A
// first run fills the output folder, the outputs are then overwritten with a sentinel text, and
// after a change to sources, outputs or tool fingerprint the next run is judged by its report and
// by which files still hold the sentinel. The marking must come after the first run and before the
// run under test, or the sentinel would say nothing about it.
constexpr const char* kSentinel = "not rewritten";

class IncrementalBake : public BakeTestFolder {
protected:
    void SetUp() override {
        BakeTestFolder::SetUp();
        WriteSource("drawings/props/ring.json", CircleDrawing(20, 2));
        WriteSource("drawings/props/dot.json", CircleDrawing(6));
        WriteSource("drawings/people/head.json", CircleDrawing(14));
        WriteSource("sounds/blip.json", BlipSound(440));
        WriteSource("sounds/bloop.json", BlipSound(220));
    }

    BakeReport Run(const std::string& fingerprint = "tool-1") {
        const BakeReport report = Bake({content, out, true, true, false, fingerprint});
        // The message is evaluated only when the check fails, so `front()` is not called on an
        // empty list. A failure is recorded but the report is still returned.
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        return report;
    }

    // Overwrites every output so that a rewrite shows.
    void MarkOutputs() {
        for (const char* file : kOutputs) WriteText(out / file, kSentinel);
    }

    // Goes by content and not by time stamp, so a file written again with the very bytes it had
    // before the marking still shows.
    bool Rewritten(const std::string& file) { return ReadText(out / file) != kSentinel; }

    // The `.hash` files that the removal test looks for are not in this list, so marking leaves
    // them as the bake wrote them.
    static constexpr const char* kOutputs[] = {"atlases/props.png",  "atlases/props.json",
                                               "atlases/people.png", "atlases/people.json",
                                               "sounds/blip.wav",    "sounds/bloop.wav"};
};

TEST_F(IncrementalBake, UnchangedSourcesAreNotRewritten) {
    // Five sources make four entries: the drawings of one folder share an atlas (`ring` and `dot`
    // go into `props`), while each sound stands alone.
    EXPECT_EQ(Run().baked.size(), 4u);
    MarkOutputs();
    const BakeReport again = Run();
    EXPECT_TRUE(again.baked.empty());
    EXPECT_EQ(again.upToDate.size(), 4u);
    for (const char* file : kOutputs) EXPECT_FALSE(Rewritten(file)) << file;
}

TEST_F(IncrementalBake, AChangedSourceRebakesOnlyItsOwnOutputs) {
    Run();
    MarkOutputs();
    // Only `dot` changes, but it shares its page with `ring`, so the whole `props` atlas is baked
    // again. With `bloop` that makes two entries.
    WriteSource("drawings/props/dot.json", CircleDrawing(7));
    WriteSource("sounds/bloop.json", BlipSound(230));
    const BakeReport report = Run();
    EXPECT_EQ(report.baked.size(), 2u);
    for (const char* file : {"atlases/props.png", "atlases/props.json", "sounds/bloop.wav"}) {
        EXPECT_TRUE(Rewritten(file)) << file;
    }
    for (const char* file : {"atlases/people.png", "atlases/people.json", "sounds/blip.wav"}) {
        EXPECT_FALSE(Rewritten(file)) << file;
    }
}

TEST_F(IncrementalBake, AMissingOutputOrANewToolRebakes) {
    Run();
    // One of the atlas's two files is enough: its JSON is still there, yet the atlas counts as out
    // of date.
    std::filesystem::remove(out / "atlases/people.png");
    // The entry is compared as a whole, so the sprite and page counts in its text are checked too.
    // `people` holds the single drawing `head`.
    EXPECT_EQ(Run().baked, std::vector<std::string>{"atlases/people (1 sprites on 1 page)"});
    EXPECT_TRUE(std::filesystem::exists(out / "atlases/people.png"));
    // A rebuilt bake may draw differently: everything is baked again.
    EXPECT_EQ(Run("tool-2").baked.size(), 4u);
}

TEST_F(IncrementalBake, TheOutputsOfARemovedSourceGoWithIt) {
    Run();
    // Planted in the folder that `bloop`'s outputs are deleted from, with no source of its own.
    WriteText(out / "sounds/someone-elses.wav", kSentinel);
    std::filesystem::remove(content / "sounds/bloop.json");
    // An atlas's source is its folder, so the folder goes, where a sound loses just its file.
    std::filesystem::remove_all(content / "drawings/people");
    const BakeReport report = Run();
    // The report names sources and not files, and the comparison fixes the order: atlases before
    // sounds.
    EXPECT_EQ(report.removed, (std::vector<std::string>{"atlases/people", "sounds/bloop"}));
    for (const char* gone : {"atlases/people.png", "atlases/people.json", "atlases/people.hash",
                             "sounds/bloop.wav", "sounds/bloop.hash"}) {
        EXPECT_FALSE(std::filesystem::exists(out / gone)) << gone;
    }
    // Files the bake did not make stay.
    EXPECT_FALSE(Rewritten("sounds/someone-elses.wav"));
    EXPECT_TRUE(std::filesystem::exists(out / "sounds/blip.wav"));
}

}  // namespace
}  // namespace bake::testing
