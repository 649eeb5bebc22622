/*
 * Converts cairo's pixels to straight-alpha pictures, cuts away their transparent borders, copies
 * them into larger pictures and encodes them as PNG. Visibility is judged by the alpha byte alone,
 * so the faintest antialiased pixel counts as ink for both the edge test and the trim. The borders
 * Trim reports plus the trimmed size add up to the original size, also for a blank picture, so a
 * frame can be put back where it was drawn.
 */
#include "tools/bake/Image.h"

#include "tools/bake/OutputStamp.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bake {

Image FromPremultipliedArgb32(const uint8_t* data, int width, int height, int stride) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may be larger than width * 4, so rows are found by it and not
        // by the width.
        const auto* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            // Read as a native word, so the shifts below find the channels whatever the byte
            // order.
            std::memcpy(&word, row + x * 4, 4);
            const uint32_t a = word >> 24;
            uint8_t* out = image.Pixel(x, y);
            out[3] = static_cast<uint8_t>(a);
            if (a == 0) continue;  // colour of a transparent pixel stays black
            for (int c = 0; c < 3; ++c) {
                const uint32_t premultiplied = (word >> (16 - 8 * c)) & 0xff;
                // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128
                // = 128. The cap keeps a colour larger than its alpha from wrapping around in the
                // byte.
                out[c] = static_cast<uint8_t>(
                    std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
            }
        }
    }
    return image;
}

bool TouchesEdge(const Image& image) {
    for (int x = 0; x < image.width; ++x) {
        if (image.Pixel(x, 0)[3] || image.Pixel(x, image.height - 1)[3]) return true;
    }
    for (int y = 0; y < image.height; ++y) {
        if (image.Pixel(0, y)[3] || image.Pixel(image.width - 1, y)[3]) return true;
    }
    return false;
}

Trimmed Trim(const Image& image) {
    // The bounds start inside out, so the first visible pixel sets all four, and maxX is still -1
    // if there was none.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Pixel(x, y)[3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    Trimmed result;
    if (maxX < 0) {
        result.left = image.width;
        result.bottom = image.height;
        return result;
    }
    result.image = Image(maxX - minX + 1, maxY - minY + 1);
    for (int y = 0; y < result.image.height; ++y) {
        std::memcpy(result.image.Pixel(0, y), image.Pixel(minX, minY + y),
                    static_cast<size_t>(result.image.width) * 4);
    }
    // Rows are stored top first, so the bottom border is the one after the last inked row.
    result.left = minX;
    result.right = image.width - 1 - maxX;
    result.top = minY;
    result.bottom = image.height - 1 - maxY;
    return result;
}

void Blit(const Image& source, Image& target, int x, int y) {
    // Checked before any copying: a row too wide would otherwise run on into the next row of the
    // target.
    if (x < 0 || y < 0 || x + source.width > target.width || y + source.height > target.height) {
        throw std::logic_error("Blit: the source does not fit the target at that place");
    }
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(target.Pixel(x, y + row), source.Pixel(0, row),
                    static_cast<size_t>(source.width) * 4);
    }
}

std::string EncodePng(const Image& image) {
    if (image.width <= 0 || image.height <= 0) throw std::logic_error("EncodePng: an empty image");
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        throw std::runtime_error("the PNG could not be encoded");
    }
    return bytes;
}

void WritePng(const Image& image, const std::filesystem::path& file) {
    // Encoding finishes before the writing starts, so a failed encoding leaves an existing file as
    // it was.
    WriteFileAtomically(file, EncodePng(image));
}

}  // namespace bake
