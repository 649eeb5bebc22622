// A bad source stops only itself: the error names its file and the field to fix, the other
// sources are still baked, and the tool exits non-zero.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>

#include "BakeTestFolder.h"
#include "tools/bake/Bake.h"
#include "tools/bake/Drawing.h"
#include "tools/bake/SoundRecipe.h"
#include "tools/bake/SourceError.h"
#include "tools/bake/Synth.h"

namespace bake::testing {
namespace {

// One row of the tables below: text becomes the whole content of the source file, and name only
// labels the trace when a check fails.
struct BadSource {
    const char* name;
    std::string text;
    // Compared for exact equality, so the path must be complete, indices included. It is empty for
    // the text that is not valid JSON, where the error belongs to no field.
    const char* field;   // the path the error must name
    // Only searched for inside the message, so the rest of the wording may change without breaking
    // the test.
    const char* phrase;  // and a word of what was expected
};

constexpr const char* kCircle = R"({"type": "circle", "center": [10, 10], "radius": 5})";

class SourceErrors : public BakeTestFolder {
protected:
    // Takes the loader as a callable so that drawings and sounds share the same checks. Only
    // SourceError is caught: an exception of another type leaves the helper and fails the test,
    // which is intended, as it would carry no file or field.
    template <typename Load>
    void ExpectError(const std::filesystem::path& file, const BadSource& c, Load load) {
        try {
            load(file);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.File(), file.string());
            EXPECT_EQ(e.Field(), c.field);
            // The message is checked as well as the accessors, because the message has to name the
            // file by itself.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
        }
    }
};

TEST_F(SourceErrors, ABadDrawingNamesItsFileAndField) {
    // A std::string, because the rows join it to raw literals with +, which does not work between
    // two plain character pointers.
    const std::string circle = kCircle;
    // Each row has one mistake to be reported. The negative radius sits behind a valid circle, so
    // the expected path shapes[1].radius also proves that the index counts from zero and points at
    // the failing shape, not the first one.
    const BadSource cases[] = {
        {"no valid json", R"({"canvas": [10, 10], )", "", "not valid JSON"},
        {"zero canvas", R"({"canvas": [0, 10], "shapes": [)" + circle + "]}", "canvas[0]",
         "from 1"},
        {"no shapes", R"({"canvas": [10, 10]})", "shapes", "missing"},
        {"negative radius",
         R"({"canvas": [40, 40], "shapes": [)" + circle +
             R"(, {"type": "circle", "center": [1, 1], "radius": -3}]})",
         "shapes[1].radius", "-3"},
        {"unknown type", R"({"canvas": [40, 40], "shapes": [{"type": "square"}]})",
         "shapes[0].type", "square"},
        {"misspelt field",
         R"({"canvas": [40, 40], "shapes": [{"type": "circle", "center": [1, 1], "raduis": 3}]})",
         "shapes[0].raduis", "not a known field"},
        {"bezier of five points",
         R"({"canvas": [40, 40], "shapes": [{"type": "bezier", "points": [[0,0],[1,1],[2,2],[3,3],[4,4]]}]})",
         "shapes[0].points", "got 5"},
        {"unknown fill",
         R"({"canvas": [40, 40], "shapes": [{"type": "circle", "center": [1, 1], "radius": 3, "fill": "grey"}]})",
         "shapes[0].fill", "grey"},
        {"point that is no pair",
         R"({"canvas": [40, 40], "shapes": [{"type": "polyline", "points": [[0, 0], [1]]}]})",
         "shapes[0].points[1]", "[x, y]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = WriteSource("drawings/demo/bad.json", c.text);
        ExpectError(file, c, [](const std::filesystem::path& f) { LoadDrawing(f); });
    }
}

TEST_F(SourceErrors, ABadSoundNamesItsFileAndField) {
    // As with the drawings, the bad note follows a good one, so the path must say notes[1]. The
    // last row has valid fields throughout; its volume of 3 is a fault of the mix, so the error
    // names the layers as a whole.
    const BadSource cases[] = {
        {"no duration", R"({"layers": [{"wave": "noise"}]})", "duration", "missing"},
        {"unknown wave", R"({"duration": 1, "layers": [{"wave": "sinus", "frequency": 3}]})",
         "layers[0].wave", "sinus"},
        {"tone without frequency", R"({"duration": 1, "layers": [{"wave": "sine"}]})",
         "layers[0].frequency", "required"},
        {"bad note name",
         R"({"duration": 1, "layers": [{"wave": "sine", "notes": [
             {"at": 0, "length": 0.1, "pitch": "A4"}, {"at": 0.2, "length": 0.1, "pitch": "H4"}]}]})",
         "layers[0].notes[1].pitch", "H4"},
        {"envelope on a running loop layer",
         R"({"duration": 1, "loop": true, "layers": [{"wave": "noise", "envelope": {"attack": 0.1}}]})",
         "layers[0].envelope", "loop"},
        {"filter of unknown type",
         R"({"duration": 1, "layers": [{"wave": "noise", "filter": {"type": "notch", "cutoff": 100}}]})",
         "layers[0].filter.type", "notch"},
        {"mix that clips",
         R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 200, "volume": 3}]})",
         "layers", "clip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = WriteSource("sounds/bad.json", c.text);
        // Loading and synthesis run as one step, so an error raised by either of them counts.
        ExpectError(file, c,
                    [](const std::filesystem::path& f) { Synthesize(LoadSoundRecipe(f)); });
    }
}

// Two good sources surround one drawing that lacks its radius. The real executable is run, because
// the exit code and the printed message are part of what is tested.
TEST_F(SourceErrors, TheToolExitsNonZeroAndStillBakesTheGoodSources) {
    WriteSource("drawings/props/good.json", CircleDrawing());
    WriteSource("drawings/broken/bad.json",
                R"({"canvas": [40, 40], "shapes": [{"type": "circle", "center": [1, 1]}]})");
    WriteSource("sounds/blip.json", BlipSound());

    // Error output is merged into standard output, since popen reads only the latter and the
    // message is looked for in what was read.
    const std::string command = std::string(LE_BAKE_EXECUTABLE) + " --content " + content.string() +
                                " --out " + out.string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again. Reading goes on to the end before pclose, so the tool can write all its output
    // without blocking on a full pipe.
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // This is a wait status, not the exit code: WIFEXITED must hold before WEXITSTATUS means
    // anything.
    const int status = pclose(pipe);

    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    // File and field must appear together in the form "file: field", so that the line alone tells
    // where to look.
    EXPECT_NE(output.find((content / "drawings/broken/bad.json").string() + ": shapes[0].radius"),
              std::string::npos)
        << output;
    // An atlas is named after its folder under drawings, so the bad drawing costs the atlas
    // "broken" while "props" is still written.
    EXPECT_FALSE(std::filesystem::exists(out / "atlases" / "broken.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "atlases" / "props.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "sounds" / "blip.wav"));
}

TEST_F(SourceErrors, BadUsageExitsWithTwo) {
    const std::string tool = LE_BAKE_EXECUTABLE;
    // In order: an option without its value, no content folder given, an unknown kind after
    // --only, a content folder this test never creates, and an unknown option. Code 2 keeps these
    // apart from the 1 that a bad source gives.
    for (const std::string& args :
         {std::string("--content"), std::string("--out x"),
          "--content " + content.string() + " --out x --only pictures",
          "--content " + (root / "nowhere").string() + " --out x", std::string("--fast")}) {
        const int status = std::system((tool + " " + args + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
}  // namespace bake::testing
