/*
 * Checks the command line parser by passing it argument lists: accepted options, the early stop at
 * help and version, and rejected usage. The result tests false on failure, and the error string
 * then says what was wrong.
 */
#include <gtest/gtest.h>

#include "AppOptions.h"

using app::ParseAppOptions;

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    // --data appears twice to show that folders add up in the order given.
    auto o = ParseAppOptions({"--data", "a", "--fullscreen", "--data", "b", "--quit-after", "2.5"},
                             error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o->fullscreen, true);
    EXPECT_EQ(o->quitAfter, 2.5);
    EXPECT_FALSE(o->help || o->version);

    auto none = ParseAppOptions({}, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->dataDirs.empty());
    EXPECT_FALSE(none->fullscreen || none->quitAfter);
}

TEST(AppOptions, HelpAndVersionStopTheParse) {
    std::string error;
    // --bogus is an error on its own, so success here shows that nothing after -h is examined.
    auto help = ParseAppOptions({"-h", "--bogus"}, error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->help);
    auto version = ParseAppOptions({"--windowed", "--version", "--quit-after", "x"}, error);
    ASSERT_TRUE(version) << error;
    EXPECT_TRUE(version->version);
}

TEST(AppOptions, BadUsageNamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--data"}, "--data needs a value"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--quit-after"}, "--quit-after needs a value"},
        {{"--quit-after", "0"}, "--quit-after takes a time in seconds above 0, got '0'"},
        {{"--quit-after", "-1"}, "got '-1'"},
        {{"--quit-after", "3s"}, "got '3s'"},
        {{"--quit-after", "nan"}, "got 'nan'"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--data", "d", "file.json"}, "unknown option 'file.json'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Prints the first argument to identify a failing case, so each case needs at least one.
        EXPECT_FALSE(ParseAppOptions(c.args, error)) << c.args[0];
        // Matches part of the message, so a case may give only the piece that matters, such as
        // "got '-1'".
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
