// A JSON value quoted in a message: short values whole, long and deep ones cut, strings
// escaped, and the result valid UTF-8 of bounded length whatever the value.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include "engine/core/Utf8.h"
#include "engine/data/JsonExcerpt.h"

using namespace engine;
using nlohmann::json;

TEST(JsonExcerptTest, ShortValuesReadAsCompactJson) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"[1, 2.5, true, null]", "[1,2.5,true,null]"},
        {R"({"a": "x\"y", "b": {}})", R"({"a":"x\"y","b":{}})"},
        {R"("tab\there")", R"("tab\there")"},
        {"[]", "[]"},
    };
    for (auto& c : cases) EXPECT_EQ(JsonExcerpt(json::parse(c.text)), c.shown) << c.text;
}

TEST(JsonExcerptTest, LongValuesAreCutBetweenCharactersWithinTheLength) {
    // 40 euro signs (120 bytes) in a string, and a long array.
    std::string euros;
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    for (const json& value :
         {json(euros), json(std::vector<int>(500, 7)), json{{"k", euros}, {"l", euros}}}) {
        std::string shown = JsonExcerpt(value);
        EXPECT_LE(shown.size(), Utf8::kExcerptBytes) << shown;
        EXPECT_TRUE(Utf8::IsValid(shown)) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
    }
}

TEST(JsonExcerptTest, DeepNestingNeitherRecursesNorGrows) {
    // Deep enough that serialising the whole value would overflow the stack.
    constexpr int kDepth = 100000;
    std::string text(kDepth, '[');
    text += std::string(kDepth, ']');
    json deep = json::parse(text);
    std::string shown = JsonExcerpt(deep);
    EXPECT_EQ(shown.substr(0, 8), "[[[[[[[[");
    EXPECT_NE(shown.find("[...]"), std::string::npos) << shown;
    EXPECT_LE(shown.size(), Utf8::kExcerptBytes);
    // A wide value deeper down: shown up to the length, never more.
    json wide = json::array({json::array({std::vector<int>(100000, 1)})});
    EXPECT_LE(JsonExcerpt(wide, 30).size(), 30u);
}

TEST(JsonExcerptTest, StringsMadeOfBrokenBytesComeOutValid) {
    // A string given from code may hold anything; one parsed from a file cannot.
    std::string shown =
        JsonExcerpt(json(std::string("a\xFF\xC3"
                                     "b")));
    EXPECT_EQ(shown, "\"a\\xFF\\xC3b\"");
    EXPECT_TRUE(Utf8::IsValid(JsonExcerpt(json{{std::string("k\x80"), 1}})));
}
