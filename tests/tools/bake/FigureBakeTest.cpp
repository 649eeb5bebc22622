// The figure bake end to end: the animation assets it writes (offsets, events and flags as
// authored, every sprite reference on its page), the error of a bad source, and incremental
// re-bakes that skip unchanged figures.
#include <gtest/gtest.h>

#include <set>

#include "BakeTestFolder.h"
#include "FigureFixture.h"
#include "tools/bake/Bake.h"
#include "tools/bake/ContactSheet.h"
#include "tools/bake/FigureDrawing.h"

namespace bake::testing {
namespace {

// Runs the whole bake on small figure sources and reads the results back from disk. A test writes
// a rig and groups of animations under content/figures/<figure>, calls Run, then looks at the
// report, the animation JSON and the atlas pages under out. One group gives one page, named
// <figure>-<group>, while its animations go to a folder shared by the whole figure. FigureRebake
// starts from a finished bake whose outputs are overwritten with a marker, so a later bake shows
// which files it wrote again.
class FigureBake : public BakeTestFolder {
protected:
    // Pass false when the sources are meant to fail, and check the errors in the returned report
    // instead. The last option stays the same from run to run, so that it cannot be the reason for
    // a re-bake.
    BakeReport Run(bool expectClean = true) {
        BakeOptions options{content, out, false, false, false, "tool-1"};
        const BakeReport report = Bake(options);
        if (expectClean) {
            // The message is built only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        }
        return report;
    }

    // ReadText gives empty text for a missing file and parse throws on that, so an animation that
    // was not written fails the test here.
    nlohmann::json Animation(const std::string& figure, const std::string& name) {
        return nlohmann::json::parse(
            ReadText(out / "assets/animations" / figure / (name + ".json")));
    }

    // Every sprite named on a page JSON, as "atlases/<page>#<sprite>".
    std::set<std::string> SpritesOn(const std::string& page) {
        std::set<std::string> names;
        const auto json = nlohmann::json::parse(ReadText(out / "atlases" / (page + ".json")));
        for (const auto& s : json.at("sprites")) {
            names.insert("atlases/" + page + "#" + s.at("name").get<std::string>());
        }
        return names;
    }
};

TEST_F(FigureBake, OffsetsEventsAndFlagsAreWrittenAsAuthored) {
    WriteSource("figures/person/rig.json", SmallRig());
    // The bake runs at 12 frames a second: 0.25 s is 3 frames, and 0.1667 s is taken as 2 although
    // the product is 2.0004. Offsets are either one pair per frame, as in the first animation, or
    // a single pair that holds for each frame, as in the second.
    WriteSource("figures/person/moves.json", Group(R"(
      {"name": "anim-step", "duration": 0.25, "keys": [{"at": 0, "pose": "stand"}],
       "offsets": [[-12, 0], [-7.5, 2], [0, -2]],
       "events": [{"frame": 1, "names": ["action-stups", "impact"]}],
       "sounds": [{"frame": 2, "sound": "assets/sounds/step.json"}],
       "flipDirectionAtEnd": true, "secondaryPivot": {"bone": "handNear"}},
      {"name": "anim-slide", "duration": 0.1667, "keys": [{"at": 0, "pose": "stand"}],
       "offsets": [-20, 0], "template": "templates/puppet.json"},
      {"name": "anim-empty", "duration": 0.1667, "empty": true})"));
    Run();

    const auto step = Animation("person", "anim-step");
    EXPECT_EQ(step.at("class"), "SpriteAnimation");
    const auto& fields = step.at("fields");
    EXPECT_EQ(fields.at("flipDirectionAtEnd"), true);
    // A field the source leaves out is still written, as null; at() would throw if it were absent.
    EXPECT_TRUE(fields.at("template").is_null());
    const auto& frames = fields.at("frames");
    ASSERT_EQ(frames.size(), 3u);
    // These values have exact binary forms, -7.5 included, so they can be compared without a
    // tolerance.
    const double offsets[3][2] = {{-12, 0}, {-7.5, 2}, {0, -2}};
    const auto sprites = SpritesOn("person-moves");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].at("offset")[0].get<double>(), offsets[i][0]) << i;
        EXPECT_EQ(frames[i].at("offset")[1].get<double>(), offsets[i][1]) << i;
        const auto& c = frames[i].at("compoundSprite");
        for (const char* field :
             {"sprite", "shadowSprite", "shadowSpriteMirrored", "additionalSprite"}) {
            EXPECT_TRUE(sprites.count(c.at(field).get<std::string>()))
                << i << " " << field << " " << c.at(field);
        }
        // A sprite is named after its animation and its frame index, counted from 0.
        EXPECT_EQ(c.at("sprite"), "atlases/person-moves#anim-step_" + std::to_string(i));
        // The held hand: the secondary pivot is where the rig puts it, from the pivot.
        const Rig rig = ParseRig(nlohmann::json::parse(SmallRig()), "rig.json");
        // The animation has a single key, so the pose is "stand" throughout and the same hand
        // position is expected in all three frames.
        const BonePlace hand = PlaceOf(rig, rig.poses.at("stand"), Bone::HandNear);
        EXPECT_NEAR(c.at("secondaryPivotOffset")[0].get<double>(), hand.point.x, 1e-9);
        EXPECT_NEAR(c.at("secondaryPivotOffset")[1].get<double>(), hand.point.y, 1e-9);
        EXPECT_NEAR(c.at("secondaryPivotAngle").get<double>(), hand.angle, 1e-9);
        // Fixed bounds that do not come from PlaceOf, to catch a mistake that both sides of the
        // comparison above could share.
        EXPECT_LT(hand.point.y, 120);  // a hand, not the pivot or the head
        EXPECT_GT(hand.point.y, 40);
    }
    // A frame without events has an empty list, whereas a frame without a sound has null.
    EXPECT_EQ(frames[0].at("events"), nlohmann::json::array());
    // Two plain strings in braces make a JSON array; nlohmann builds an object only from a list of
    // key and value pairs.
    EXPECT_EQ(frames[1].at("events"), nlohmann::json({"action-stups", "impact"}));
    EXPECT_TRUE(frames[1].at("sound").is_null());
    EXPECT_EQ(frames[2].at("sound"), "assets/sounds/step.json");

    const auto slide = Animation("person", "anim-slide").at("fields");
    EXPECT_EQ(slide.at("template"), "templates/puppet.json");
    EXPECT_EQ(slide.at("flipDirectionAtEnd"), false);
    for (const auto& f : slide.at("frames")) EXPECT_EQ(f.at("offset"), nlohmann::json({-20, 0}));

    const auto empty = Animation("person", "anim-empty").at("fields").at("frames");
    // An empty animation still lasts its two frames; they just have no sprite to show.
    ASSERT_EQ(empty.size(), 2u);
    for (const auto& f : empty) EXPECT_TRUE(f.at("compoundSprite").is_null());
}

TEST_F(FigureBake, AHeldPoseBoilsAndARebakeDrawsTheSamePixels) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/held.json", Group(HeldAnimation("anim-stand", 0.1667)));
    Run();
    const Image page = ReadPng(out / "atlases/person-held.png");
    const auto json = nlohmann::json::parse(ReadText(out / "atlases/person-held.json"));
    // Cuts one sprite out of the page by its rect (x, y, width, height) and keeps only the alpha,
    // row by row, so the comparison is about the drawn shape and not its colour.
    auto crop = [&](const std::string& name) {
        for (const auto& s : json.at("sprites")) {
            if (s.at("name") != name) continue;
            const int x = s["rect"][0], y = s["rect"][1], w = s["rect"][2], h = s["rect"][3];
            std::vector<uint8_t> alpha;
            for (int r = y; r < y + h; ++r) {
                for (int c = x; c < x + w; ++c) alpha.push_back(page.Pixel(c, r)[3]);
            }
            return alpha;
        }
        // ADD_FAILURE records the failure but does not leave the lambda, so a value must still be
        // returned.
        ADD_FAILURE() << "no sprite " << name;
        return std::vector<uint8_t>{};
    };
    // The same pose, drawn anew: the two frames differ.
    EXPECT_NE(crop("anim-stand_0"), crop("anim-stand_1"));
    const std::string before = ReadText(out / "atlases/person-held.png");
    // The fifth option differs from Run's. A plain second bake would skip the unchanged group, and
    // the file would be compared with itself.
    BakeOptions force{content, out, false, false, true, "tool-1"};
    ASSERT_TRUE(Bake(force).errors.empty());
    EXPECT_EQ(ReadText(out / "atlases/person-held.png"), before);
}

TEST_F(FigureBake, ABadSourceNamesItsFileAndFieldAndKeepsItsOldOutputs) {
    // Serves as the earlier bake in each round, and as the first animation of the misspelt joint
    // case, which is why that error points at animations[1].
    const std::string good = HeldAnimation("anim-ok");
    // Each case gives the sources to bake, the file and JSON path the error must start with, and a
    // phrase it must contain. The numbers follow from 12 frames a second: 0.3 s would be 3.6
    // frames, and 0.25 s has frames 0 to 2, so an event at frame 3 is past the end.
    const struct {
        const char* name;
        std::string rig, group;
        const char* file;
        const char* field;
        const char* phrase;
    } cases[] = {
        {"a duration between frames", SmallRig(),
         Group(R"({"name": "anim-x", "duration": 0.3, "keys": [{"at": 0}]})"), "moves.json",
         "animations[0].duration", "whole number of frames"},
        {"a misspelt joint", SmallRig(),
         Group(good +
               R"(, {"name": "anim-x", "duration": 0.25, "keys": [{"at": 0, "armNaer": [1, 2]}]})"),
         "moves.json", "animations[1].keys[0].armNaer", "not a known field"},
        {"an unknown pose", SmallRig(),
         Group(R"({"name": "anim-x", "duration": 0.25, "keys": [{"at": 0, "pose": "sit"}]})"),
         "moves.json", "animations[0].keys[0].pose", "sit"},
        {"offsets for the wrong number of frames", SmallRig(),
         Group(
             R"({"name": "anim-x", "duration": 0.25, "keys": [{"at": 0}], "offsets": [[1, 0], [2, 0]]})"),
         "moves.json", "animations[0].offsets", "3"},
        {"an event past the last frame", SmallRig(),
         Group(
             R"({"name": "anim-x", "duration": 0.25, "keys": [{"at": 0}], "events": [{"frame": 3, "names": ["impact"]}]})"),
         "moves.json", "animations[0].events[0].frame", "0 to 2"},
        {"keys out of order", SmallRig(),
         Group(
             R"({"name": "anim-x", "duration": 0.5, "keys": [{"at": 0}, {"at": 0.3}, {"at": 0.2}]})"),
         "moves.json", "animations[0].keys[2].at", "after"},
        {"a name without anim-", SmallRig(), Group(HeldAnimation("walk")), "moves.json",
         "animations[0].name", "anim-"},
        {"an empty template animation", SmallRig(),
         Group(
             R"({"name": "anim-empty", "duration": 0.1667, "empty": true, "template": "templates/p.json"})"),
         "moves.json", "animations[0].template", "must not"},
        {"a bad rig", R"({"thigh": -4})", Group(good), "rig.json", "thigh", "from 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each round from nothing, so the old outputs checked at the end can only come from
        // this round's good bake.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(content);
        // A good bake first: a failed source must keep what it baked before.
        WriteSource("figures/person/rig.json", SmallRig());
        WriteSource("figures/person/moves.json", Group(good));
        Run();
        WriteSource("figures/person/rig.json", c.rig);
        const auto file = WriteSource("figures/person/moves.json", c.group);
        const BakeReport report = Run(false);
        // One mistake gives one error. That holds for the bad rig too, although the group beside
        // it is built on that rig.
        ASSERT_EQ(report.errors.size(), 1u);
        const std::string& error = report.errors[0];
        const std::string expected =
            (content / "figures/person" / c.file).string() + ": " + c.field + ": ";
        // With a start position of 0, rfind can match only at the very beginning, so this asks
        // whether the error starts with the expected text.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_NE(error.find(c.phrase), std::string::npos) << error;
        // Most of the failing groups no longer contain anim-ok, so its file survives only if a
        // failed source leaves the outputs alone.
        EXPECT_TRUE(std::filesystem::exists(out / "assets/animations/person/anim-ok.json"));
        EXPECT_TRUE(std::filesystem::exists(out / "atlases/person-moves.png"));
    }
}

// The group's file name becomes part of the page name, and sprites are referred to as
// atlases/<page>#<sprite>, so a # in it would make the reference ambiguous. The name walk_1 is
// refused because it reads as an overflow page.
TEST_F(FigureBake, AGroupWhosePageNameWouldBreakAReferenceIsRefused) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/walk.json", Group(HeldAnimation("anim-walk")));
    const struct {
        const char* file;
        const char* phrase;
    } cases[] = {{"figures/person/a#b.json", "only letters"},
                 {"figures/person/walk_1.json", "overflow page"}};
    for (const auto& c : cases) {
        const auto file = WriteSource(c.file, Group(HeldAnimation("anim-other")));
        const BakeReport report = Run(false);
        ASSERT_EQ(report.errors.size(), 1u) << c.file;
        EXPECT_EQ(report.errors[0].rfind(file.string() + ": ", 0), 0u) << report.errors[0];
        EXPECT_NE(report.errors[0].find(c.phrase), std::string::npos) << report.errors[0];
        // Must go before the next case, which would otherwise report two errors.
        std::filesystem::remove(file);
    }
}

// The animation's output path holds the figure but not the group, so both groups would write
// person/anim-twice.json. The error is placed at b.json and mentions a.json as the other source.
TEST_F(FigureBake, ANameMadeByTwoGroupsIsAnErrorNamingBoth) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/a.json", Group(HeldAnimation("anim-twice")));
    WriteSource("figures/person/b.json", Group(HeldAnimation("anim-twice")));
    const BakeReport report = Run(false);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("b.json: animations[0].name"), std::string::npos)
        << report.errors[0];
    EXPECT_NE(report.errors[0].find("a.json"), std::string::npos) << report.errors[0];
}

// The sheet is drawn straight from the sources; no bake runs in this test.
TEST_F(FigureBake, TheContactSheetShowsOneFrameOfEveryAnimationOrEveryFrameOfOne) {
    WriteSource("figures/person/rig.json", SmallRig());
    WriteSource("figures/person/a.json",
                Group(HeldAnimation("anim-one") + "," + HeldAnimation("anim-two", 0.5)));
    WriteSource("figures/person/b.json",
                Group(HeldAnimation("anim-three") +
                      R"(, {"name": "anim-empty", "duration": 0.0833, "empty": true})"));
    const auto sheet = root / "sheet.png";
    // The empty animation draws nothing, so it has no picture.
    EXPECT_EQ(WriteContactSheet({content, sheet, "", 0.6}), 3);
    const Image all = ReadPng(sheet);
    // One cell of 210 by 190 per picture, side by side; 0.6 of the rig's 300 by 260 canvas is 180
    // by 156, which fits inside.
    EXPECT_EQ(all.width, 3 * 210);
    EXPECT_EQ(all.height, 190);
    // Asking for one animation gives a picture per frame: 0.5 s at 12 frames a second is 6. The
    // file from the call before is overwritten.
    EXPECT_EQ(WriteContactSheet({content, sheet, "anim-two", 0.6}), 6);
    EXPECT_EQ(ReadPng(sheet).width, 6 * 210);
    EXPECT_THROW(WriteContactSheet({content, sheet, "anim-none", 0.6}), std::runtime_error);
}

class FigureRebake : public FigureBake {
protected:
    void SetUp() override {
        // Has to come first: it clears the test's folder and sets the paths that WriteSource and
        // Run use.
        FigureBake::SetUp();
        WriteSource("figures/person/rig.json", SmallRig());
        WriteSource("figures/person/walk.json", Group(HeldAnimation("anim-walk")));
        WriteSource("figures/person/stand.json", Group(HeldAnimation("anim-stand")));
        WriteSource("figures/dog/rig.json", SmallRig());
        WriteSource("figures/dog/sit.json", Group(HeldAnimation("anim-sit")));
        EXPECT_EQ(Run().baked.size(), 3u);
        // The marker goes in after the bake, so a file that still holds it later was not written
        // by any bake since.
        for (const char* f : kOutputs) WriteText(out / f, "not rewritten");
    }

    // A missing file reads as empty text and also counts as rewritten, so removals are checked
    // with exists() instead.
    bool Rewritten(const std::string& f) { return ReadText(out / f) != "not rewritten"; }

    static constexpr const char* kOutputs[] = {
        "atlases/person-walk.png",  "assets/animations/person/anim-walk.json",
        "atlases/person-stand.png", "assets/animations/person/anim-stand.json",
        "atlases/dog-sit.png",      "assets/animations/dog/anim-sit.json"};
};

// The outputs hold the marker at this point and the figures still count as up to date, so changed
// text in an output does not cause a re-bake by itself.
TEST_F(FigureRebake, UnchangedFiguresAreSkipped) {
    const BakeReport again = Run();
    EXPECT_TRUE(again.baked.empty());
    EXPECT_EQ(again.upToDate.size(), 3u);
    for (const char* f : kOutputs) EXPECT_FALSE(Rewritten(f)) << f;
}

TEST_F(FigureRebake, AChangedGroupRebakesItselfAndAChangedRigItsWholeFigure) {
    // Only the duration changes, from 3 frames to 4 (0.3333 * 12 is 3.9996).
    WriteSource("figures/person/walk.json", Group(HeldAnimation("anim-walk", 0.3333)));
    // Comparing the whole list also proves that the other two groups were not baked.
    EXPECT_EQ(Run().baked, std::vector<std::string>{"figures/person-walk (1 animations)"});
    EXPECT_TRUE(Rewritten("atlases/person-walk.png"));
    EXPECT_TRUE(Rewritten("assets/animations/person/anim-walk.json"));
    EXPECT_FALSE(Rewritten("atlases/person-stand.png"));

    // The new rig keeps the pose "stand" because sit.json refers to it; without it the group would
    // fail with an unknown pose.
    WriteSource("figures/dog/rig.json", R"({"thigh": 30, "poses": [{"name": "stand"}]})");
    EXPECT_EQ(Run().baked, std::vector<std::string>{"figures/dog-sit (1 animations)"});
    EXPECT_TRUE(Rewritten("atlases/dog-sit.png"));
    // person-stand is the witness here, since person-walk already lost its marker in the first
    // half of the test.
    EXPECT_FALSE(Rewritten("atlases/person-stand.png"));
}

TEST_F(FigureRebake, TheOutputsOfARemovedGroupOrAnimationGoWithIt) {
    std::filesystem::remove(content / "figures/person/stand.json");
    // The group stays but its one animation gets a new name, so anim-sit.json is left without a
    // source.
    WriteSource("figures/dog/sit.json", Group(HeldAnimation("anim-lie")));
    const BakeReport report = Run();
    // Only the group whose source is gone is listed. The dog's old animation file disappears as
    // well, but without an entry, because its group still exists.
    EXPECT_EQ(report.removed, std::vector<std::string>{"figures/person-stand"});
    EXPECT_FALSE(std::filesystem::exists(out / "atlases/person-stand.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "assets/animations/person/anim-stand.json"));
    EXPECT_FALSE(std::filesystem::exists(out / "assets/animations/dog/anim-sit.json"));
    EXPECT_TRUE(std::filesystem::exists(out / "assets/animations/dog/anim-lie.json"));
    EXPECT_FALSE(Rewritten("atlases/person-walk.png"));
}

}  // namespace
}  // namespace bake::testing
