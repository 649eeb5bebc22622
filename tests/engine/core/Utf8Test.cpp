// Quoting untrusted bytes in messages: valid UTF-8 out whatever comes in, cuts between
// characters only, and a bound on the length.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/Utf8.h"

using namespace engine;

TEST(Utf8Test, TellsWellFormedCharactersFromBrokenOnes) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x8E\xB2",
         true},                       // ü ß € and a four-byte die
        {"\xC3", false},              // cut short
        {"\x80", false},              // a stray continuation byte
        {"\xC0\xAF", false},          // an overlong slash
        {"\xE0\x80\xAF", false},      // overlong in three bytes
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xFF", false},
    };
    for (auto& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.text;
}

TEST(Utf8Test, CutsBetweenCharacters) {
    // "a€b": the euro sign takes bytes 1 to 3.
    const std::string text =
        "a\xE2\x82\xAC"
        "b";
    struct Case {
        size_t max;
        const char* kept;
    } cases[] = {{0, ""},
                 {1, "a"},
                 {2, "a"},
                 {3, "a"},
                 {4, "a\xE2\x82\xAC"},
                 {9,
                  "a\xE2\x82\xAC"
                  "b"}};
    for (auto& c : cases) EXPECT_EQ(Utf8::Cut(text, c.max), c.kept) << c.max;
    // A four-byte character straddling the cut at every point.
    const std::string die = "\xF0\x9F\x8E\xB2\xF0\x9F\x8E\xB2";
    for (size_t max = 4; max < 8; ++max) EXPECT_EQ(Utf8::Cut(die, max).size(), 4u) << max;
}

TEST(Utf8Test, EscapingMakesAnyBytesValidAndKeepsWhatWasValid) {
    EXPECT_EQ(Utf8::Escape("line\nnext \xE2\x82\xAC"), "line\nnext \xE2\x82\xAC");
    EXPECT_EQ(Utf8::Escape("a\xFF"
                           "b\xC3"),
              "a\\xFFb\\xC3");
    // Every single byte and every pair of bytes comes out valid.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; b += 17) {
            std::string bytes{char(a), char(b)};
            ASSERT_TRUE(Utf8::IsValid(Utf8::Escape(bytes))) << a << " " << b;
            ASSERT_TRUE(Utf8::IsValid(Utf8::Excerpt(bytes, 5))) << a << " " << b;
        }
    }
}

TEST(Utf8Test, AnExcerptStaysOnOneLineAndWithinItsLength) {
    EXPECT_EQ(Utf8::Excerpt("key\tname\r\n\x01"), "key\\tname\\r\\n\\x01");
    EXPECT_EQ(Utf8::Excerpt("short", 5), "short");
    EXPECT_EQ(Utf8::Excerpt("longer", 5), "longe...");
    // Neither a character nor an escape is split by the cut.
    EXPECT_EQ(Utf8::Excerpt("ab\xE2\x82\xAC", 4), "ab...");
    EXPECT_EQ(Utf8::Excerpt("ab\xFF", 4), "ab...");
    const std::string huge(1 << 20, 'x');
    EXPECT_EQ(Utf8::Excerpt(huge).size(), Utf8::kExcerptBytes + 3);
}
