// Pixels in memory: 8-bit RGBA, straight alpha, rows from the top (as PNG files store them).
// Decoding and encoding PNG files go through stb.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include "engine/core/Color.h"

namespace engine {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    // Rounds each channel of a 0..1 colour to the nearest of 256 steps.
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // x from the left, y from the top.
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(int x, int y, int w, int h, Color32 c);
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    // Throws engine::Error naming the file and the decoder's reason.
    static Image LoadPng(const std::string& path);
    struct Size {
        int width = 0, height = 0;
    };
    // The size a PNG file gives in its header, without decoding it. Throws engine::Error
    // naming the file when it cannot be read or is no image.
    static Size PngSize(const std::string& path);
    // Throws engine::Error naming the file when it cannot be written.
    void SavePng(const std::string& path) const;

private:
    // Bytes from malloc, so that the decoder's buffer is kept as it comes (a page of 16 MiB
    // is neither copied nor held twice while it is read).
    class Buffer {
    public:
        Buffer() = default;
        explicit Buffer(size_t size);
        static Buffer Adopt(uint8_t* bytes, size_t size);
        Buffer(const Buffer& other);
        Buffer& operator=(const Buffer& other);
        Buffer(Buffer&&) noexcept = default;
        Buffer& operator=(Buffer&&) noexcept = default;
        uint8_t* data() const { return bytes_.get(); }
        uint8_t& operator[](size_t i) const { return bytes_.get()[i]; }

    private:
        struct Free {
            void operator()(uint8_t* p) const { std::free(p); }
        };
        std::unique_ptr<uint8_t, Free> bytes_;
        size_t size_ = 0;
    };

    int width_ = 0, height_ = 0;
    Buffer pixels_;
};

}  // namespace engine
