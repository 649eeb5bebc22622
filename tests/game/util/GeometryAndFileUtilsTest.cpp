// Segment and rectangle tests, and file names made from text.
#include <gmock/gmock.h>
#include <string>
#include "game/util/FileUtils.h"
#include "game/util/GeometryUtils.h"

using engine::Rect;
using engine::Vec2;
using namespace game;

namespace {

// A segment counts as crossing when it meets the rectangle and neither end lies inside it, so one
// that ends at (5,5) does not. Contact with the border is enough: (-5,5) to (5,15) follows y = x +
// 10 and meets the square at (0,10) alone. The loop also swaps the ends, since the answer must not
// depend on direction.
TEST(GeometryUtils, LineCrossesRectOnlyForSegmentsThatPassThrough) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        const char* what;
        Vec2 a, b;
        bool crosses;
    };
    const Case cases[] = {
        {"straight through", {-5, 5}, {15, 5}, true},
        {"diagonally through", {-1, -1}, {11, 11}, true},
        {"starts inside, ends outside", {5, 5}, {15, 5}, false},
        {"ends inside", {-5, 5}, {5, 5}, false},
        {"wholly inside", {2, 2}, {8, 8}, false},
        {"touches a corner exactly", {-5, 5}, {5, 15}, true},
        {"passes beside", {-5, 12}, {15, 12}, false},
        {"runs along an edge", {-5, 0}, {15, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeometryUtils::LineCrossesRect(c.a, c.b, r), c.crosses) << c.what;
        EXPECT_EQ(GeometryUtils::LineCrossesRect(c.b, c.a, r), c.crosses) << c.what << ", reversed";
    }
}

TEST(GeometryUtils, LineIntersectsLineIncludesTheEndsButNeverParallels) {
    EXPECT_TRUE(GeometryUtils::LineIntersectsLine({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(GeometryUtils::LineIntersectsLine({0, 0}, {1, 0}, {1, 0}, {1, 5})) << "at an end";
    // The second segment stands at x = 1.01, just 0.01 past the end of the first, so the end test
    // has no generous tolerance.
    EXPECT_FALSE(GeometryUtils::LineIntersectsLine({0, 0}, {1, 0}, {1.01f, -1}, {1.01f, 1}));
    EXPECT_FALSE(GeometryUtils::LineIntersectsLine({0, 0}, {1, 0}, {0, 1}, {1, 1})) << "parallel";
    EXPECT_FALSE(GeometryUtils::LineIntersectsLine({0, 0}, {2, 0}, {1, 0}, {3, 0})) << "collinear";
}

TEST(FileUtils, GetSafeFileNameReplacesWhatAFileNameCannotHoldAndTheThreeMarks) {
    struct Case {
        std::string in, out;
    };
    // One dash stands for one character, not one byte: the two bytes of U+0085 give a single dash.
    // The explicit length 8 keeps the embedded NUL, where a plain literal would stop at "nul".
    // Dots are replaced when the whole name is "." or "..", but stay in "..." and inside a longer
    // name.
    const Case cases[] = {
        {"Who are you? Go away!", "Who-are-you--Go-away-"},
        {"a/b\\c", "a-b-c"},
        {"../../etc/passwd", "..-..-etc-passwd"},
        {"line\nbreak\ttab\x7f", "line-break-tab-"},
        {std::string("nul\0here", 8), "nul-here"},
        {"Grüß dich, ça va?", "Grüß-dich,-ça-va-"},
        {"\xc2\x85next", "-next"},  // U+0085, a C1 control
        {"..", "--"},
        {".", "-"},
        {"...", "..."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtils::GetSafeFileName(c.in), c.out) << c.in;
}

}  // namespace
