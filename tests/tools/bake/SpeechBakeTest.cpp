// Recorded speech: the spoken lines of a string table (each variation of the dialogue ids,
// in every voice) recorded once, named as the game looks them up, rebaked only when their
// text or voice changes, and removed with their line; a broken voice source is one error.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "BakeTestFolder.h"
#include "tools/bake/Bake.h"
#include "tools/bake/Speech.h"

namespace bake::testing {
namespace {

// Two voices, so each spoken text gives two recordings; the counts in the tests rest on this.
constexpr const char* kVoices = R"({"voices": {
  "Victoria": {"espeak": "en-us+f3", "rate": 150, "pitch": 62},
  "Alex": {"espeak": "en+m3", "rate": 148, "pitch": 40}}})";

class SpeechBake : public BakeTestFolder {
protected:
    void SetUp() override {
        BakeTestFolder::SetUp();
        WriteSource("speech/voices.json", kVoices);
        table = root / "strings.csv";
        // The bar separates variations, so dialog_hello holds two texts and dialog_hello_o0 one:
        // three in all. The first cell is quoted because its second variation contains a comma.
        // The menu row is there to show that other ids are left out.
        WriteText(table,
                  "key,en,de\n"
                  "dialog_hello,\"Hello there!|Hi, you.\",Hallo!\n"
                  "dialog_hello_o0,Who are you?,Wer bist du?\n"
                  "menu_quit,Quit,Beenden\n");
    }
    BakeReport Run() {
        BakeOptions o;
        o.content = content;
        o.out = out;
        // With the other kinds switched off, the lists in the report hold nothing but speech and
        // can be counted exactly.
        o.atlases = o.figures = o.sounds = false;
        o.strings = table;
        // The same for each run, so that a second bake differs from the first only by the sources
        // a test has changed.
        o.fingerprint = "tool-1";
        return Bake(o);
    }
    // The extension is appended, not replaced: in a name such as "Alex-Hi,-you." replace_extension
    // would swallow the final dot.
    std::filesystem::path Recording(const std::string& name) {
        return out / "sounds/speech-en" / (name + ".wav");
    }
    std::filesystem::path table;
};

TEST_F(SpeechBake, EveryVariationOfTheDialogueIsRecordedInEveryVoiceUnderItsSafeName) {
    const BakeReport report = Run();
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.baked.size(), 6u) << "three texts, two voices";
    // A name is the voice, a hyphen and the text. Spaces, "!" and "?" become hyphens, while the
    // comma and the full stop stay.
    for (const char* name : {"Victoria-Hello-there-", "Alex-Hello-there-", "Alex-Hi,-you.",
                             "Victoria-Who-are-you-"}) {
        int rate = 0;
        std::vector<float> samples = ReadWav(Recording(name), &rate);
        EXPECT_EQ(rate, 44100) << name;
        // Spoken words: at least a third of a second, and audible.
        EXPECT_GT(samples.size(), 44100u / 3) << name;
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Recording("Alex-Quit"))) << "menu texts are not spoken";
}

TEST_F(SpeechBake, OnlyChangedLinesAreRecordedAgainAndRemovedLinesGo) {
    ASSERT_TRUE(Run().errors.empty());
    // A marker in place of the audio: a new recording would overwrite it, so finding it later
    // proves that the unchanged line was skipped.
    WriteText(Recording("Alex-Who-are-you-"), "not rewritten");
    // The variation "Hi, you." is gone and "Goodbye." is new, while the two other spoken texts are
    // as before. Dropping the German column must not cause new recordings either.
    WriteText(table,
              "key,en\n"
              "dialog_hello,Hello there!\n"
              "dialog_hello_o0,Who are you?\n"
              "dialog_bye,Goodbye.\n");
    const BakeReport again = Run();
    ASSERT_TRUE(again.errors.empty()) << again.errors.front();
    EXPECT_THAT(again.baked, ::testing::UnorderedElementsAre("sounds/speech-en/Alex-Goodbye..wav",
                                                             "sounds/speech-en/Victoria-Goodbye..wav"));
    EXPECT_EQ(ReadText(Recording("Alex-Who-are-you-")), "not rewritten");
    EXPECT_FALSE(std::filesystem::exists(Recording("Alex-Hi,-you.")));
    // One removed text in two voices.
    EXPECT_EQ(again.removed.size(), 2u);
}

TEST_F(SpeechBake, ABrokenVoiceSourceOrTableIsOneErrorNamingItsFile) {
    WriteSource("speech/voices.json", R"({"voices": {"Alex": {"espeak": "en+m3", "speed": 3}}})");
    BakeReport report = Run();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], ::testing::HasSubstr("voices.json"));
    EXPECT_THAT(report.errors[0], ::testing::HasSubstr("speed"));

    // The voices are made valid again, so the single error of the second run can come only from
    // the table, which has no "en" column.
    WriteSource("speech/voices.json", kVoices);
    WriteText(table, "key,de\ndialog_x,Hallo\n");
    report = Run();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], ::testing::HasSubstr("no column for the spoken language 'en'"));
}

}  // namespace
}  // namespace bake::testing
