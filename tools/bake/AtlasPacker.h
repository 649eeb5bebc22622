// Places trimmed sprites on as few atlas pages as it can, each page as small as it can, with
// transparent padding between sprites and around the page edge so that filtering never pulls
// in a neighbour's pixels.
#pragma once
#include <vector>

namespace bake {

struct SpriteSize {
    int width = 0;
    int height = 0;
};

struct PagePlacement {
    int page = 0;
    int x = 0;  // the sprite's first column
    int y = 0;  // the sprite's first row, counted from the page's top
};

struct PageSize {
    int width = 0;
    int height = 0;
};

struct Packing {
    std::vector<PageSize> pages;
    std::vector<PagePlacement> placements;  // one per sprite, in the order given
};

constexpr int kMaxPageSize = 2048;
constexpr int kPagePadding = 2;

// Throws std::invalid_argument when a sprite cannot fit a page even on its own (larger than
// maxSize − 2 × padding in a direction).
Packing PackSprites(const std::vector<SpriteSize>& sprites, int maxSize = kMaxPageSize,
                    int padding = kPagePadding);

}  // namespace bake
