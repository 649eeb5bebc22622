// The string table: CSV fields as RFC 4180 writes them, fall-back to English, variations,
// arguments, the text made for a missing id and its single report, the language choice and
// its persistence, and what a missing or broken table does.
#include <gmock/gmock.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/localisation/CsvTable.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

namespace L = game::Localization;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs the string table against small CSV and language files written to a temporary data
// directory. Each fixture test writes its table first, then asks for texts, which go through
// language choice, fall-back, variation and argument filling. The table, the current language and
// the list of missing ids are state shared by the whole process, so the fixture resets them before
// and after each test. Resetting also stands in for a restart of the game, since stored
// preferences survive it. The CSV parser is also tested alone and on the shipped table.
class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        L::ResetToDefaults();
        engine::DataPaths::SetRoots({dir.path()});
        // One line ends in CRLF, one has no code and one has an extra word; German and Polish must
        // still be found.
        dir.Write("text/languages", "English en\nGerman de\r\nBroken\nPolish pl extra\n");
    }
    // Runs before `dir` is destroyed, so the data roots no longer point at the directory when it
    // goes.
    ~LocalizationTest() override {
        L::ResetToDefaults();
        engine::Platform::OverrideDeviceLanguage(std::nullopt);
        testsupport::UseBuildData();
    }
    void Table(const std::string& csv) { dir.Write("text/strings.csv", csv); }
    // Counts messages rather than looking for one, so that tests can prove a problem is reported
    // exactly once.
    int Count(engine::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& m : log.Messages(level)) n += m.find(text) != std::string::npos;
        return n;
    }

    testsupport::TempDir dir;
};

TEST(CsvTable, QuotedFieldsKeepCommasQuotesAndLineBreaksAndNothingIsTrimmed) {
    auto rows = game::ParseCsv(
        "id,en\r\n"
        "a,\"one, \"\"two\"\"\"\r\n"
        "\r\n"
        "b,\"first\r\nsecond\"\n"
        "c, padded ,\n",
        "test");
    ASSERT_EQ(rows.size(), 4u) << "the empty line is skipped";
    EXPECT_THAT(rows[1], ElementsAre("a", "one, \"two\""));
    // A CRLF inside quotes stays in the field but comes out as a plain line feed.
    EXPECT_THAT(rows[2], ElementsAre("b", "first\nsecond"));
    // The comma at the end opens a third, empty field; the parser does not hold rows to the
    // header's two columns.
    EXPECT_THAT(rows[3], ElementsAre("c", " padded ", ""));
}

TEST(CsvTable, MalformedTextNamesTheSourceAndTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    for (const Case& c : {Case{"id,en\na,\"open\n", "line 3"}, Case{"id,en\na,\"x\"y\n", "line 2"}}) {
        try {
            game::ParseCsv(c.text, "text resource 'strings'");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("text resource 'strings'"));
            EXPECT_THAT(e.what(), HasSubstr(c.line)) << c.text;
        }
    }
}

TEST_F(LocalizationTest, AnEmptyCellFallsBackToEnglishAndExistsAsksTheCurrentLanguageOnly) {
    Table("key,en,de\na,Hello,\nb,Bye,Tschuess\n");
    L::SetCurrentLanguage("de");
    EXPECT_EQ(L::Get("a"), "Hello");
    EXPECT_FALSE(L::Exists("a"));
    EXPECT_EQ(L::Get("b"), "Tschuess");
    EXPECT_TRUE(L::Exists("b"));
    EXPECT_EQ(L::GetActualItemLanguage("a", "de"), "en");
    // An id that has no text in English either has no language at all.
    EXPECT_EQ(L::GetActualItemLanguage("zzz", "de"), std::nullopt);
    int variation = -1;
    // The current language is German here, yet an unknown code gives the English "Bye", not
    // "Tschuess".
    EXPECT_EQ(L::Get("b", "fr", variation), "Bye") << "an unknown language is the default";
}

TEST_F(LocalizationTest, VariationsArePickedByIdOrAtRandomAndAnEmptyOneCounts) {
    Table("key,en\nthree,x|y|z\nlead,|b\n");
    int variation = 1;
    EXPECT_EQ(L::Get("three", "en", variation), "y");
    EXPECT_EQ(variation, 1);
    // A fixed seed makes the 40 draws below the same on every run.
    engine::Random::InitState(7);
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // 7 is outside the three variations, so Get draws one and writes its index back; it must
        // be set again before each call.
        variation = 7;
        std::string text = L::Get("three", "en", variation);
        ASSERT_GE(variation, 0);
        ASSERT_LT(variation, 3);
        EXPECT_EQ(text, L::Split("x|y|z")[variation]);
        seen.push_back(text);
    }
    EXPECT_THAT(seen, ::testing::IsSupersetOf({"x", "y", "z"}));
    // "|b" splits into "" and "b", so index 0 is a real, empty variation and is not skipped.
    variation = 0;
    EXPECT_EQ(L::Get("lead", "en", variation), "");
    EXPECT_EQ(L::GetRaw("lead", "en"), "|b");
    EXPECT_THAT(L::Split("|b||"), ElementsAre("", "b", "", ""));
}

TEST_F(LocalizationTest, AMissingIdShowsItsLastPartWithPlaceholdersAndIsReportedOnce) {
    Table("key,en\n");
    // The text is the part after the last slash with a capital first letter, plus one placeholder
    // for each name after the question mark: `name&count` gives {0} and {1}.
    EXPECT_EQ(L::Get("menu/popup/ask?name&count"), "Ask?name&count {0} {1}");
    EXPECT_EQ(L::Get("menu/popup/ask?name&count"), "Ask?name&count {0} {1}");
    EXPECT_EQ(Count(engine::LogLevel::Warning, "Key menu/popup/ask?name&count not found"), 1);
    EXPECT_THAT(L::allMissingStringsList(), ElementsAre("menu/popup/ask?name&count"));
    // Passing false keeps the arguments as they are instead of looking them up as ids.
    EXPECT_EQ(L::Get("menu/popup/ask?name&count", {"Ann", "3"}, false), "Ask?name&count Ann 3");
    EXPECT_EQ(L::Get(""), "");
}

TEST_F(LocalizationTest, ArgumentsAreLookedUpAsIdsWhenAskedAndBracesEscape) {
    Table("key,en,de\ngreet,\"{0}, you have {1} {{new}}\",\"{0}, du hast {1}\"\nfriend,friend,Freund\n");
    EXPECT_EQ(L::Get("greet", {"friend", "x"}), "friend, you have X {new}")
        << "x is missing too: its own fallback text is the argument";
    EXPECT_EQ(L::Get("greet", {"friend", "2"}, false), "friend, you have 2 {new}");
    L::SetCurrentLanguage("de");
    int variation = -1;
    // The sentence is asked for in English while the current language is German, so only the
    // argument becomes "Freund".
    EXPECT_EQ(L::Get("greet", "en", variation, {"friend", "2"}), "Freund, you have 2 {new}")
        << "arguments are looked up in the current language";
    // One argument fills {0}; an index past the end, a name and a lone brace are copied unchanged.
    EXPECT_EQ(L::Format("{0} {5} {x} {", {"a"}), "a {5} {x} {");
}

TEST_F(LocalizationTest, TheLanguageComesFromThePreferenceElseTheDeviceAndIsPersisted) {
    Table("key,en,de,pl\n");
    engine::Platform::OverrideDeviceLanguage("German");
    EXPECT_EQ(L::currentLanguage(), "de");
    int changes = 0;
    L::OnLanguageChange().Add([&] { ++changes; });
    // German already came from the device, so choosing it again neither notifies nor stores
    // anything.
    L::SetCurrentLanguage("de");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("language")) << "an unchanged value is not written";
    L::SetCurrentLanguage("pl");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "pl");

    L::ResetToDefaults();  // a new start
    EXPECT_EQ(L::currentLanguage(), "pl") << "the stored choice wins over the device";
    EXPECT_EQ(L::GetLanguageIso("Klingon"), "en");
    EXPECT_EQ(L::GetLanguageIso("Polish"), "pl");
    EXPECT_EQ(L::GetLanguageIso("German"), "de") << "a CRLF line reads like the others";
}

TEST_F(LocalizationTest, ADuplicateIdKeepsItsFirstTextWithAWarning) {
    // The later row is dropped, so editing it in the table would change nothing on screen.
    Table("key,en\na,first\na,second\n");
    EXPECT_EQ(L::Get("a"), "first");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Key 'a' already exists in list"));
}

TEST_F(LocalizationTest, AMissingOrBrokenTableIsOneClearErrorAndTextsShowTheirIds) {
    struct Case {
        const char* csv;  // null: no file
        const char* error;
    };
    for (const Case& c : {Case{nullptr, "text resource 'strings') is missing"},
                          Case{"key,en\na,\"never closed\n", "not well-formed CSV"},
                          Case{"key,de\na,Hallo\n", "no column for the default language 'en'"}}) {
        // Each case needs an unloaded table, an empty log and no file from the case before, or the
        // error count would mix cases.
        L::ResetToDefaults();
        log.Clear();
        std::filesystem::remove(dir.path() / "text/strings.csv");
        if (c.csv) Table(c.csv);
        EXPECT_EQ(L::Get("menu_loading"), "Menu_loading");
        // A second lookup after the failed load must not report the error again.
        EXPECT_EQ(L::Get("menu_quit"), "Menu_quit");
        EXPECT_EQ(Count(engine::LogLevel::Error, c.error), 1) << (c.csv ? c.csv : "no file");
    }
}

}  // namespace

// The table the game ships: it parses, and every id has a text in every language of the
// header, so no language falls back to English by accident.
TEST(ShippedStrings, EveryIdHasATextInEveryLanguage) {
    // Binary mode passes line endings to the parser as they are in the file.
    std::ifstream in(std::string(LE_SOURCE_DATA_DIR) + "/text/strings.csv", std::ios::binary);
    ASSERT_TRUE(in) << "data/text/strings.csv";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto rows = game::ParseCsv(text, "data/text/strings.csv");
    ASSERT_FALSE(rows.empty());
    const auto& header = rows[0];
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header[1], "en");
    std::set<std::string> ids;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        EXPECT_TRUE(ids.insert(row[0]).second) << "duplicate id " << row[0];
        // Fatal on purpose: the loop below indexes the header by this row's columns.
        ASSERT_EQ(row.size(), header.size()) << "row " << r << " (" << row[0] << ")";
        for (size_t c = 1; c < row.size(); ++c)
            EXPECT_FALSE(row[c].empty()) << row[0] << " has no text in " << header[c];
    }
}
