/*
 * Checks a store of integers and strings kept in a JSON file, mostly by changing it through one
 * PrefsStore and reading the result back through another. A change is on disk as soon as the call
 * returns, while a file that cannot be used is renamed to a numbered name when the store opens and
 * the store starts empty. The fixture gives each test its own folder and a log capture, because
 * the number of warnings matters as much as the values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "engine/core/Error.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes as they are, which the comparisons with damaged contents need. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.path() / "prefs.json"; }
    testsupport::TempDir dir;
    LogCapture log;
};
}  // namespace

TEST_F(PrefsStoreTest, ValuesSurviveAReopen) {
    {
        // The inner scope closes this store, so the values below can only come from the file.
        PrefsStore store(File());
        store.SetInt("levelProgress", 3);
        store.SetString("language", "de");
        store.SetInt("exhibitionModeEnabled", 1);
        store.DeleteKey("exhibitionModeEnabled");
    }
    PrefsStore again(File());
    EXPECT_EQ(again.GetInt("levelProgress"), 3);
    EXPECT_EQ(again.GetString("language"), "de");
    EXPECT_FALSE(again.HasKey("exhibitionModeEnabled"));
    // A default of 7 tells a deleted key apart from one that still holds 1 or was reset to 0.
    EXPECT_EQ(again.GetInt("exhibitionModeEnabled", 7), 7);
    EXPECT_EQ(log.entries().size(), 0u);
    // No temporary file is left beside it.
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesTheFile) {
    {
        PrefsStore store(File());
        store.SetInt("levelProgress", 4);
        store.SetString("language", "fr");
        store.DeleteAll();
    }
    PrefsStore again(File());
    EXPECT_FALSE(again.HasKey("levelProgress"));
    EXPECT_FALSE(again.HasKey("language"));
}

TEST_F(PrefsStoreTest, AKeyHoldsOneKindOfValue) {
    PrefsStore store(File());
    store.SetInt("language", 5);
    // Writing the other kind replaces the old value along with its kind; only reading with the
    // wrong kind is refused.
    store.SetString("language", "en");
    EXPECT_EQ(store.GetString("language"), "en");
    // Reading it as the other kind is a wrong call: the default, and a warning naming it.
    EXPECT_EQ(store.GetInt("language", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'language'"));
    // An empty key is a programming error and throws, unlike a wrong kind on reading, which only
    // warns.
    EXPECT_THROW(store.SetInt("", 1), Error);
}

// `name` becomes the test's name, and `reason` is a piece of text the warning has to contain.
struct DamagedCase {
    const char* name;
    std::string contents;
    const char* reason;
};

// Well-formed JSON nested deeper than any recursive walk of it survives.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds the long array of the huge case: 50000 times "0, " is 150000 characters.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class DamagedPrefsFile : public PrefsStoreTest,
                         public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPrefsFile, IsSetAsideWithOneWarningAndDefaults) {
    const DamagedCase& c = GetParam();
    testsupport::TempDir& d = dir;
    // Written before the store is made, because the file is read and judged when the store opens.
    d.Write("prefs.json", c.contents);

    PrefsStore store(File());
    EXPECT_FALSE(store.HasKey("levelProgress"));
    EXPECT_EQ(store.GetInt("levelProgress"), 0);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
    // The warning quotes the file's contents in part only, as valid UTF-8.
    const std::string warning = log.Messages(LogLevel::Warning)[0];
    // Leaves room for the path twice and 300 bytes more. The largest cases hold over 100000 bytes,
    // so quoting one whole would fail here.
    EXPECT_LT(warning.size(), 2 * File().string().size() + 300) << warning;
    // Shortening a quote by bytes could cut a character in half, and some of the cases hold broken
    // bytes to begin with.
    EXPECT_TRUE(Utf8::IsValid(warning)) << warning;
    EXPECT_FALSE(fs::exists(File()));
    // The damaged file is moved, not deleted or repaired: its contents must be the same byte for
    // byte.
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json.damaged-1"), c.contents);

    // The game goes on: the next change writes a good file in its place.
    store.SetInt("levelProgress", 2);
    // A second store opens the file while the first is still alive, so the value was saved by
    // SetInt itself and not on closing.
    EXPECT_EQ(PrefsStore(File()).GetInt("levelProgress"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Some cases turn on exact limits. 4294967296 is 2^32, too large for a 32-bit int; 1e400 exceeds
// the largest double, about 1.8e308, so parsing already fails; and the byte C3 announces a second
// byte, but a quote follows it. The nested cases are 100000 levels deep, so neither checking nor
// quoting them may use one call per level.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPrefsFile,
    ::testing::Values(
        DamagedCase{"Empty", "", "empty"},
        DamagedCase{"Truncated", "{\n  \"language\": \"de\",\n  \"levelPro", "not valid JSON"},
        DamagedCase{"Garbage", "\x7f\x45LF\x02\x01\x01garbage", "not valid JSON"},
        DamagedCase{"NotAnObject", "[1, 2, 3]", "expected an object"},
        DamagedCase{"FloatValue", "{\"levelProgress\": 2.5}", "'levelProgress'"},
        DamagedCase{"OutOfRange", "{\"levelProgress\": 4294967296}", "'levelProgress'"},
        DamagedCase{"NullValue", "{\"language\": null}", "'language'"},
        DamagedCase{"DeeplyNestedValue", "{\"levelProgress\": " + Nested(100000) + "}",
                    "'levelProgress' holds [[[["},
        DamagedCase{"DeeplyNestedFile", Nested(100000), "expected an object"},
        DamagedCase{"HugeKeyAndValue",
                    "{\"" + std::string(100000, 'k') + "\": [" + Repeat("0, ", 50000) + "0]}",
                    "key 'kkkk"},
        DamagedCase{"NumberOverflow", "{\"levelProgress\": 1e400}", "not valid JSON"},
        DamagedCase{"BrokenUtf8", "{\"language\": \"\xC3\"}", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, EarlierDamagedFilesAreKept) {
    dir.Write("prefs.json.damaged-1", "old");
    dir.Write("prefs.json", "{");
    PrefsStore store(File());
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json.damaged-1"), "old");
    // Number 1 is taken, so the new file gets the next free number and the older one is not
    // overwritten.
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json.damaged-2"), "{");
}

TEST_F(PrefsStoreTest, AMissingFileIsAFirstStartWithoutWarnings) {
    PrefsStore store(File());
    EXPECT_FALSE(store.HasKey("levelProgress"));
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(PrefsStoreTest, AFailedSaveWarnsOnceAndKeepsTheValues) {
    // The "file" cannot be created: its folder is a regular file.
    fs::path blocked = dir.Write("not-a-folder", "x") / "prefs.json";
    PrefsStore store(blocked);
    store.SetInt("levelProgress", 1);
    // Saving fails a second time, but there is still one warning and the newest value stays
    // readable from memory.
    store.SetInt("levelProgress", 2);
    EXPECT_EQ(store.GetInt("levelProgress"), 2);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, blocked.string()));
}

TEST_F(PrefsStoreTest, PlayerPrefsUsesTheFolderItIsGiven) {
    PlayerPrefs::UseFolder(dir.path());
    PlayerPrefs::SetInt("levelProgress", 5);
    EXPECT_EQ(PlayerPrefs::file(), File());
    // Reading through a separate store shows that PlayerPrefs wrote into the given folder straight
    // away.
    EXPECT_EQ(PrefsStore(File()).GetInt("levelProgress"), 5);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("levelProgress"));
    // PlayerPrefs is static and outlives this test, so it must not be left pointing at the
    // fixture's folder.
    PlayerPrefs::UseFolder({});
}
