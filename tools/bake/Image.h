// A straight-alpha RGBA picture as atlas pages store it, and the steps between cairo's
// drawing surface and a PNG file: un-premultiplying, trimming, copying into a page.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct Image {
    int width = 0;
    int height = 0;
    // Rows top first, 4 bytes per pixel: red, green, blue, alpha (not premultiplied).
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Cairo's ARGB32 holds premultiplied colour in native-endian 32-bit words (BGRA bytes on
// little-endian machines); PNG wants straight RGBA.
Image FromPremultipliedArgb32(const uint8_t* data, int width, int height, int stride);

// Transparent borders removed from each side. An image without a visible pixel has
// width = height = 0 and all of it counted as left and bottom border.
struct Trimmed {
    Image image;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};
Trimmed Trim(const Image& image);

// True when a visible pixel lies on the image's border: the drawing is probably cut off.
bool TouchesEdge(const Image& image);

// Copies `source` into `target` with its top-left corner at (x, y); no blending.
void Blit(const Image& source, Image& target, int x, int y);

// The PNG file of an image (8-bit RGBA).
std::string EncodePng(const Image& image);
// Writes a PNG through a temporary file; throws std::runtime_error naming the file when it cannot.
void WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace bake
