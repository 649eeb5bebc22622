/*
 * Records analytics events and reads them back from the log, where each event is one JSON object
 * on its own line. Events are refused until Initialize is called, so the tests call it themselves.
 * Analytics is used through static calls and its state outlasts a test; the fixture therefore
 * resets it and sets the folder on both sides of each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        Analytics::Reset();
        Analytics::UseFolder(dir.path());
    }
    ~AnalyticsTest() override {
        Analytics::Reset();
        // Reset leaves the folder as it is, so it is cleared separately; otherwise later tests
        // would still point at this one's folder.
        Analytics::UseFolder({});
    }

    // Every line of the log, each parsed on its own: a line that is not JSON fails here.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir.path() / Analytics::kFileName);
        // The parser throws on a broken line, which fails the test. With no file the loop does not
        // run and the result is empty.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    testsupport::TempDir dir;
    // Collects the warnings so that tests can count them.
    LogCapture log;
};
}  // namespace

TEST_F(AnalyticsTest, NothingIsRecordedBeforeInitialize) {
    EXPECT_EQ(Analytics::CustomEvent("game.levelProgress", {{"levelId", 3}}),
              AnalyticsResult::NotInitialized);
    EXPECT_FALSE(fs::exists(dir.path() / Analytics::kFileName));
    Analytics::Initialize();
    EXPECT_EQ(Analytics::CustomEvent("game.levelProgress", {{"levelId", 4}}), AnalyticsResult::Ok);
    auto lines = Lines();
    // One line, holding levelId 4: the refused event was dropped, not queued until Initialize.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["data"]["levelId"], 4);
}

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTheirTypedData) {
    Analytics::Initialize();
    Analytics::CustomEvent("game.levelProgress", {{"levelId", 3}});
    // The label holds quotes and a line break. Unless both are escaped, the event would spread
    // over two lines and Lines() could not parse it.
    Analytics::CustomEvent("test.kinds", {{"count", -2},
                                          {"ratio", 0.1f},
                                          {"label", std::string("a \"quoted\"\nline")},
                                          {"flag", true}});
    Analytics::CustomEvent("test.empty");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "game.levelProgress");
    EXPECT_TRUE(lines[0]["data"]["levelId"].is_number_integer());
    const auto& d = lines[1]["data"];
    EXPECT_EQ(d["count"], -2);
    // The float 0.1f widened to a double would print as 0.10000000149011612, so the writer has to
    // keep the short form.
    EXPECT_EQ(d["ratio"].dump(), "0.1");
    EXPECT_EQ(d["label"], "a \"quoted\"\nline");
    EXPECT_TRUE(d["flag"].is_boolean());
    // An event without data still carries an empty object, so readers need not check for a missing
    // key.
    EXPECT_EQ(lines[2]["data"], nlohmann::json::object());
    EXPECT_EQ(lines[0]["version"], Platform::applicationVersion());
}

TEST_F(AnalyticsTest, LimitedTrackingKeepsOnlyWhatTheEventSays) {
    Analytics::Initialize();
    Analytics::CustomEvent("full", {{"levelId", 1}});
    Analytics::SetLimitUserTracking(true);
    Analytics::CustomEvent("limited", {{"levelId", 2}});

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // These four keys describe the player's run and machine, and go once tracking is limited; the
    // event's name and data stay.
    for (const char* key : {"time", "session", "platform", "language"}) {
        EXPECT_TRUE(lines[0].contains(key)) << key;
        EXPECT_FALSE(lines[1].contains(key)) << key;
    }
    EXPECT_EQ(lines[1]["event"], "limited");
    EXPECT_EQ(lines[1]["data"]["levelId"], 2);
    EXPECT_EQ(lines[0]["platform"], "LinuxPlayer");
}

TEST_F(AnalyticsTest, OneSessionIdPerRun) {
    Analytics::Initialize();
    Analytics::CustomEvent("a");
    Analytics::CustomEvent("b");
    // Reset and Initialize together begin a new run. The file and folder are kept, so the third
    // event lands behind the first two under another session id.
    Analytics::Reset();
    Analytics::Initialize();
    Analytics::CustomEvent("c");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["session"], lines[1]["session"]);
    EXPECT_NE(lines[1]["session"], lines[2]["session"]);
}

TEST_F(AnalyticsTest, BadCallsAndFailedWritesAreWarned) {
    Analytics::Initialize();
    EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidName);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // Drops the warning about the empty name, so that the count below covers the failed writes
    // alone.
    log.Clear();
    fs::path blocked = dir.Write("blocked", "a file, not a folder");
    Analytics::UseFolder(blocked);
    EXPECT_EQ(Analytics::CustomEvent("a"), AnalyticsResult::WriteFailed);
    // Both calls report the failure to the caller, but the log gets a single warning, not one for
    // each event.
    EXPECT_EQ(Analytics::CustomEvent("b"), AnalyticsResult::WriteFailed);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (blocked / Analytics::kFileName).string()));
}
