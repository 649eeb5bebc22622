// Pixels in memory: 8-bit RGBA, straight alpha, rows from the top (as PNG files store them).
// Decoding and encoding PNG files go through stb.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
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
    // Throws engine::Error naming the file when it cannot be written.
    void SavePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
