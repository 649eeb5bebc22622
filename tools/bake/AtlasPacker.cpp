/*
 * Places sprites of given sizes on as few pages as a greedy packing finds, then shrinks each page.
 * PackSprites sorts the sprites large first and fills a page of the greatest size through Try,
 * which inserts them one by one into a MaxRects bin. What found a place goes to Smallest, which
 * repeats Try with many widths and heights to find a cheap page; what did not goes on to the next
 * page. Items are indices into the caller's list, so placements come back in the caller's order.
 */
#include "tools/bake/AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

namespace bake {

namespace {

struct Box {
    int x, y, w, h;
    // Edges may touch and equal boxes contain each other, which is why the pruning in Split needs
    // a rule for duplicates.
    bool Contains(const Box& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    // Boxes that only share an edge do not overlap, so neighbours can sit directly side by side.
    bool Overlaps(const Box& o) const {
        return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h;
    }
};

// The maximal-rectangles bin with the best-short-side-fit rule.
class MaxRects {
public:
    MaxRects(int width, int height) : free_{{0, 0, width, height}} {}

    // Returns nothing and leaves the free list as it was when no free rectangle is large enough.
    std::optional<Box> Insert(int w, int h) {
        const Box* best = nullptr;
        int bestShort = std::numeric_limits<int>::max(), bestLong = bestShort;
        for (const auto& f : free_) {
            if (f.w < w || f.h < h) continue;
            const int dw = f.w - w, dh = f.h - h;
            // For a 50x40 item, free rectangles of 100x50 and 60x80 leave 50 and 10, or 10 and 40.
            // The short sides tie at 10, so the smaller long side picks the second. On a full tie
            // the earlier one stays.
            const int shortSide = std::min(dw, dh), longSide = std::max(dw, dh);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = &f;
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (!best) return std::nullopt;
        // Copied before Split, which rebuilds the free list and leaves best dangling.
        const Box placed{best->x, best->y, w, h};
        Split(placed);
        return placed;
    }

private:
    // Replaces each free rectangle the new box cuts by up to four strips around it. The strips
    // keep the full height or width and so overlap: a 30x20 box in the corner of 100x100 leaves
    // 70x100 on the right and 100x80 below. Shortening them would hide space that a later item
    // could use.
    void Split(const Box& used) {
        std::vector<Box> next;
        for (const auto& f : free_) {
            if (!f.Overlaps(used)) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) {
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            }
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) {
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
            }
        }
        // Drop free rectangles inside others; keep the first of two equal ones.
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j || !next[j].Contains(next[i])) continue;
                inside = !next[i].Contains(next[j]) || j < i;
            }
            if (!inside) free_.push_back(next[i]);
        }
    }

    // The free space as rectangles that may overlap, none inside another. No placed box overlaps
    // any of them.
    std::vector<Box> free_;
};

struct Attempt {
    // Indexed like the items given to Try, not like the sprites; empty where an item found no
    // place.
    std::vector<std::optional<Box>> boxes;  // per item, in the packing space
    int placed = 0;
    int usedWidth = 0;
    int usedHeight = 0;
};

// Each item takes its size plus the padding on its right and bottom; the space starts one
// padding in from the page's left and top, so every gap is exactly one padding wide.
Attempt Try(const std::vector<SpriteSize>& sprites, const std::vector<int>& items, int width,
            int height, int padding) {
    MaxRects bin(width - padding, height - padding);
    Attempt attempt;
    attempt.boxes.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& s = sprites[items[i]];
        attempt.boxes[i] = bin.Insert(s.width + padding, s.height + padding);
        // Carries on after a failure, since a smaller item later in the list may still fit.
        if (!attempt.boxes[i]) continue;
        ++attempt.placed;
        // Box sizes include the padding on the right, so adding one padding gives the page edge:
        // with padding 2, a 10 wide sprite at x 0 has a box of 12 and needs a page of 14.
        attempt.usedWidth =
            std::max(attempt.usedWidth, attempt.boxes[i]->x + attempt.boxes[i]->w + padding);
        attempt.usedHeight =
            std::max(attempt.usedHeight, attempt.boxes[i]->y + attempt.boxes[i]->h + padding);
    }
    return attempt;
}

// The smallest page that holds every item.
Attempt Smallest(const std::vector<SpriteSize>& sprites, const std::vector<int>& items, int maxSize,
                 int padding) {
    constexpr int kWidthStep = 16;
    long long area = 0;
    int minWidth = 1, minHeight = 1;
    for (int i : items) {
        area += static_cast<long long>(sprites[i].width + padding) * (sprites[i].height + padding);
        // Starting values no page can go below, since the largest item needs padding on both
        // sides.
        minWidth = std::max(minWidth, sprites[i].width + 2 * padding);
        minHeight = std::max(minHeight, sprites[i].height + 2 * padding);
    }
    std::optional<Attempt> best;
    // Area first, with a mild charge for long thin pages, which are awkward to look at and to
    // load on machines with a small texture limit.
    auto cost = [](const Attempt& a) {
        // A used page of 200x100 has a ratio of 2 and costs 20000 * 1.1 = 22000. Neither side can
        // be zero, as the sprites are at least one pixel in size.
        const double w = a.usedWidth, h = a.usedHeight;
        return w * h * (1 + 0.1 * (std::max(w, h) / std::min(w, h) - 1));
    };
    auto better = [&](const Attempt& a, const Attempt& b) { return cost(a) < cost(b); };
    // Widths grow by about 6 % a step; each is tried only with heights that could beat the
    // best page found so far, and the least of those heights that holds everything is searched.
    for (int width = minWidth;;
         width = std::min(maxSize, width + std::max(kWidthStep, width / 16))) {
        // The area divided by the width, rounded up: 1000 pixels at width 64 need a height of at
        // least 16. Lower pages cannot hold the items, so they are not tried.
        int low = static_cast<int>(std::max<long long>(minHeight, (area + width - 1) / width));
        int high = maxSize;
        // Cost is never below the area, so at full width a greater height cannot win: a best cost
        // of 22000 limits a width of 250 to a height of 88.
        if (best) high = static_cast<int>(std::min<double>(high, cost(*best) / width));
        std::optional<Attempt> fit;
        if (low <= high) {
            // The greatest height goes first: if it fails, this width is given up after a single
            // attempt.
            Attempt tallest = Try(sprites, items, width, high, padding);
            if (tallest.placed == static_cast<int>(items.size())) {
                fit = std::move(tallest);
                high -= 1;
                while (low <= high) {
                    const int mid = (low + high) / 2;
                    Attempt a = Try(sprites, items, width, mid, padding);
                    if (a.placed == static_cast<int>(items.size())) {
                        // Keeps the attempt itself, so the search ends with a layout that was
                        // really packed, whichever heights failed in between.
                        fit = std::move(a);
                        high = mid - 1;
                    } else {
                        low = mid + 1;
                    }
                }
            }
        }
        if (fit && (!best || better(*fit, *best))) best = std::move(fit);
        // The width is capped at maxSize, so the widest page is tried once and the loop must be
        // left here, or it would repeat that width for ever.
        if (width == maxSize) break;
    }
    if (!best) throw std::logic_error("PackSprites: items that fit one page found no page");
    return *best;
}

}  // namespace

// Throws before packing anything if a sprite is empty or too large for a page. An empty list gives
// no pages.
Packing PackSprites(const std::vector<SpriteSize>& sprites, int maxSize, int padding) {
    std::vector<int> remaining(sprites.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    for (int i : remaining) {
        const auto& s = sprites[i];
        // With a page of 64 and padding 2, a side of 60 passes and 61 is refused.
        if (s.width < 1 || s.height < 1 || s.width + 2 * padding > maxSize ||
            s.height + 2 * padding > maxSize) {
            throw std::invalid_argument(
                "sprite " + std::to_string(i) + " of " + std::to_string(s.width) + "x" +
                std::to_string(s.height) + " pixels does not fit a page of " +
                std::to_string(maxSize) + " with padding " + std::to_string(padding));
        }
    }
    // Large first; the order is total, so equal inputs always give equal pages.
    std::stable_sort(remaining.begin(), remaining.end(), [&](int a, int b) {
        const auto &sa = sprites[a], &sb = sprites[b];
        const int ma = std::max(sa.width, sa.height), mb = std::max(sb.width, sb.height);
        if (ma != mb) return ma > mb;
        // Sprites equal in both respects keep their input order, because the sort is stable and
        // the indices start out ascending.
        return sa.width * sa.height > sb.width * sb.height;
    });

    Packing packing;
    packing.placements.resize(sprites.size());
    while (!remaining.empty()) {
        // A failed insert does not change the bin, so packing only the sprites that fitted, in the
        // same order, gives the same layout again. Smallest therefore has at least the full-size
        // page to fall back on.
        const Attempt full = Try(sprites, remaining, maxSize, maxSize, padding);
        std::vector<int> page, rest;
        for (size_t i = 0; i < remaining.size(); ++i)
            (full.boxes[i] ? page : rest).push_back(remaining[i]);
        const Attempt chosen = Smallest(sprites, page, maxSize, padding);
        const int index = static_cast<int>(packing.pages.size());
        packing.pages.push_back({chosen.usedWidth, chosen.usedHeight});
        for (size_t i = 0; i < page.size(); ++i) {
            // Moves the box from the packing space to page pixels, as that space starts one
            // padding in from the left and top.
            packing.placements[page[i]] = {index, chosen.boxes[i]->x + padding,
                                           chosen.boxes[i]->y + padding};
        }
        // The first sprite always fits an empty page after the check above, so the list gets
        // shorter each time and the loop ends.
        remaining = std::move(rest);
    }
    return packing;
}

}  // namespace bake
