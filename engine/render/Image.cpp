/*
 * Keeps an image as one tightly packed block of four bytes per pixel, row after row, and hands
 * that block to stb to read and write PNG files. Sized and adopted buffers are both released with
 * free(), so an adopted pointer must come from malloc. Pixel access does not check its
 * coordinates, while Fill clips its rectangle.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include "engine/core/Error.h"

namespace engine {

Color32 Color32::From(const Color& c) {
    // Clamping comes first so that out-of-range colours cannot wrap in the byte: 1.2 gives 255,
    // and 0.5 gives 127.5, which lround takes to 128.
    auto q = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Image::Buffer::Buffer(size_t size) : size_(size) {
    // malloc(0) may return null, which the check below would take for a failed allocation.
    if (size == 0) return;
    bytes_.reset(static_cast<uint8_t*>(std::malloc(size)));
    if (!bytes_) throw std::bad_alloc();
}

Image::Buffer Image::Buffer::Adopt(uint8_t* bytes, size_t size) {
    Buffer b;
    b.bytes_.reset(bytes);
    b.size_ = size;
    return b;
}

Image::Buffer::Buffer(const Buffer& other) : Buffer(other.size_) {
    if (size_) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
}

Image::Buffer& Image::Buffer::operator=(const Buffer& other) {
    // The copy is made before the old bytes are released, so a failed allocation leaves this
    // buffer as it was.
    if (this != &other) *this = Buffer(other);
    return *this;
}

Image::Image(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    Fill(0, 0, width, height, fill);
}

Color32 Image::Pixel(int x, int y) const {
    // Widened before multiplying, so large images do not overflow int. With a width of 10, pixel
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Fill(int x, int y, int w, int h, Color32 c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) SetPixel(col, row, c);
}

Image Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; the byte count given to Adopt
    // relies on it.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        throw Error("cannot read image '" + path +
                    "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
    // stb's buffer comes from malloc (its default allocator) and is kept as it is.
    Image image;
    image.width_ = w;
    image.height_ = h;
    image.pixels_ = Buffer::Adopt(data, static_cast<size_t>(w) * h * 4);
    return image;
}

Image::Size Image::PngSize(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels))
        throw Error("cannot read image '" + path +
                    "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
    return {w, h};
}

void Image::SavePng(const std::string& path) const {
    if (empty()) throw Error("cannot write image '" + path + "': the image is empty");
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4))
        throw Error("cannot write image '" + path + "'");
}

}  // namespace engine
