// A size in whole pixels: of a window's drawable, a display, a render target or an image.
#pragma once

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

}  // namespace engine
