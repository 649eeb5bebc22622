// The packer must keep every sprite on its page, apart from every other by the padding, and
// spill to further pages only when one page of the largest size is full.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/bake/AtlasPacker.h"
#include "tools/bake/Random.h"

namespace bake {
namespace {

// Packs lists of sprite sizes with PackSprites and checks the geometry that comes back.
// ExpectValidPacking holds the rules that do not depend on the input: page sizes, margins and gaps
// between sprites. The tests add what is known about their own lists, such as a page count or how
// full the page is. Random lists come from fixed seeds.
struct PackCase {
    const char* name;
    std::vector<SpriteSize> sprites;
    size_t minPages;
};

// Each side is minSide plus a truncated share of the range: for 4 to 90, a draw of 0.5 gives 4 +
// 43 = 47. The braces evaluate left to right, so the width takes its draw before the height.
std::vector<SpriteSize> RandomSizes(int count, int minSide, int maxSide, uint64_t seed) {
    Random random(seed);
    std::vector<SpriteSize> sizes;
    for (int i = 0; i < count; ++i) {
        sizes.push_back({minSide + static_cast<int>(random.Unit() * (maxSide - minSide)),
                         minSide + static_cast<int>(random.Unit() * (maxSide - minSide))});
    }
    return sizes;
}

void ExpectValidPacking(const std::vector<SpriteSize>& sprites, const Packing& packing) {
    // Placement i belongs to sprite i and the loop indexes both lists by i, so a differing count
    // must stop here.
    ASSERT_EQ(packing.placements.size(), sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& p = packing.placements[i];
        ASSERT_GE(p.page, 0);
        ASSERT_LT(p.page, static_cast<int>(packing.pages.size()));
        const auto& page = packing.pages[static_cast<size_t>(p.page)];
        EXPECT_LE(page.width, kMaxPageSize);
        EXPECT_LE(page.height, kMaxPageSize);
        EXPECT_GE(p.x, kPagePadding) << "sprite " << i;
        EXPECT_GE(p.y, kPagePadding) << "sprite " << i;
        EXPECT_LE(p.x + sprites[i].width + kPagePadding, page.width) << "sprite " << i;
        EXPECT_LE(p.y + sprites[i].height + kPagePadding, page.height) << "sprite " << i;
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            const auto& q = packing.placements[j];
            if (q.page != p.page) continue;
            // Two rectangles are apart when one axis has a gap of at least the padding, on either
            // side; a gap of exactly the padding passes.
            const bool apart = p.x + sprites[i].width + kPagePadding <= q.x ||
                               q.x + sprites[j].width + kPagePadding <= p.x ||
                               p.y + sprites[i].height + kPagePadding <= q.y ||
                               q.y + sprites[j].height + kPagePadding <= p.y;
            EXPECT_TRUE(apart) << "sprites " << i << " and " << j << " overlap or touch on page "
                               << p.page;
        }
    }
}

TEST(AtlasPacker, KeepsEverySpriteInsideItsPageApartFromTheOthers) {
    const PackCase cases[] = {
        {"many small", RandomSizes(120, 4, 90, 1), 1},
        {"thin and wide", {{2000, 3}, {3, 2000}, {1500, 40}, {40, 1500}, {1, 1}, {700, 700}}, 1},
        {"one at the largest size",
         {{kMaxPageSize - 2 * kPagePadding, kMaxPageSize - 2 * kPagePadding}},
         1},
        {"more than a page holds", RandomSizes(40, 300, 600, 2), 2},
        {"two that cannot share a page", {{1500, 1500}, {1500, 1500}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Packing packing = PackSprites(c.sprites);
        ExpectValidPacking(c.sprites, packing);
        // A lower bound only; the two tests below pin exact counts.
        EXPECT_GE(packing.pages.size(), c.minPages);
    }
}

TEST(AtlasPacker, MakesSmallPagesForFewSprites) {
    const auto sprites = RandomSizes(60, 10, 80, 3);
    const Packing packing = PackSprites(sprites);
    ASSERT_EQ(packing.pages.size(), 1u);
    // Each sprite counts with one padding per axis, since neighbours need only one gap between
    // them.
    double used = 0;
    for (const auto& s : sprites)
        used += static_cast<double>(s.width + kPagePadding) * (s.height + kPagePadding);
    const double page = static_cast<double>(packing.pages[0].width) * packing.pages[0].height;
    // A page of the largest size, or a strip, would be far emptier than this.
    EXPECT_GT(used / page, 0.7) << packing.pages[0].width << "x" << packing.pages[0].height;
}

TEST(AtlasPacker, SpillsOnlyWhenAPageIsFull) {
    // Four of these fill a page of the largest size; the fifth must go to a second page.
    const std::vector<SpriteSize> sprites(5, {1000, 1000});
    const Packing packing = PackSprites(sprites);
    ExpectValidPacking(sprites, packing);
    ASSERT_EQ(packing.pages.size(), 2u);
    int onFirst = 0;
    for (const auto& p : packing.placements) onFirst += p.page == 0;
    EXPECT_EQ(onFirst, 4);
}

TEST(AtlasPacker, RefusesASpriteLargerThanAPage) {
    // The first width is one pixel more than the largest side packed above, and the last size has
    // no width. A 10x10 sprite that fits goes along in each call, so one bad size must refuse the
    // whole list.
    for (const SpriteSize size : {SpriteSize{kMaxPageSize - 2 * kPagePadding + 1, 10},
                                  SpriteSize{10, kMaxPageSize}, SpriteSize{0, 10}}) {
        EXPECT_THROW(PackSprites({{10, 10}, size}), std::invalid_argument)
            << size.width << "x" << size.height;
    }
}

}  // namespace
}  // namespace bake
