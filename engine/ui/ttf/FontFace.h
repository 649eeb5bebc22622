// One font file, shaped and rasterised by SDL2_ttf (FreeType + HarfBuzz) at any pixel size.
// The text layer above only asks it three things: does the file have a glyph, how wide is
// a run of text, and what does that run look like (an 8-bit coverage bitmap).
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below the baseline (positive)
    int lineSkip = 0;  // baseline-to-baseline distance the font recommends
    int height() const { return ascent + descent; }
};

// A shaped run as coverage: one byte per pixel, rows from the top, `width` × `height`
// with the baseline `ascent` rows below the top.
struct RunCoverage {
    int width = 0, height = 0, ascent = 0;
    std::vector<uint8_t> alpha;
};

class FontFace {
public:
    // Reads the file into memory once; throws engine::Error naming the file when it cannot
    // be read or is not a font.
    static std::shared_ptr<FontFace> Open(const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // Whether the file maps the character to a real glyph (not the missing-glyph box).
    bool HasGlyph(char32_t c) const;

    // `pixelSize` is the em size in pixels; `script` an ISO 15924 tag ("Latn", "Hani")
    // for the shaper, or empty to let it guess.
    FontMetrics Metrics(int pixelSize) const;
    // Shaped advance width of a UTF-8 run, in pixels.
    int Measure(int pixelSize, std::string_view utf8, std::string_view script) const;
    // Advance of one character (cached: the wrapper measures CJK text one character at a time).
    int Advance(int pixelSize, char32_t c) const;
    RunCoverage Render(int pixelSize, std::string_view utf8, std::string_view script) const;

    // Sized instances kept per file; older ones are closed beyond this.
    static constexpr int kMaxSizesPerFace = 8;

private:
    struct Impl;
    explicit FontFace(std::string path);
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
