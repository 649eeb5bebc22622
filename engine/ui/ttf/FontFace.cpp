/*
 * Loads a font file into memory and answers glyph, metric, width and bitmap questions about it
 * through SDL2_ttf. Open reads the bytes and opens the probe size, which proves the file is a
 * font. Later questions go through Impl::At, which finds or opens the face at the wanted pixel
 * size; text runs pass through Shaping first, which sets the script. The const methods change this
 * cache of sizes without locking, so a face is for one thread at a time.
 */
#include "engine/ui/ttf/FontFace.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// The static initialiser runs once per process; if it throws, the next call tries again.
void EnsureTtf() {
    static const bool ready = [] {
        if (TTF_Init() != 0) throw Error(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
        int major = 0, minor = 0, patch = 0;
        TTF_GetHarfBuzzVersion(&major, &minor, &patch);
        if (major == 0 && minor == 0)
            Log::Warning("SDL2_ttf: built without HarfBuzz; text is laid out without shaping");
        return true;
    }();
    (void)ready;
}

// The probe size for glyph lookups; the character map does not depend on size.
constexpr int kProbeSize = 16;

}  // namespace

// Owns the file's bytes and the fonts opened over them. The bytes must not be resized once a size
// is open, since SDL reads them in place.
struct FontFace::Impl {
    std::vector<char> bytes;  // FreeType reads the face from here for its whole life
    struct Sized {
        int size = 0;
        TTF_Font* font = nullptr;
        std::string script;  // what the shaper was last told
        uint64_t lastUse = 0;
        std::unordered_map<char32_t, int> advances;
    };
    mutable std::vector<Sized> sizes;
    mutable uint64_t useClock = 0;
    std::string path;

    // Runs before the members are destroyed, so the fonts close while the bytes they read still
    // exist.
    ~Impl() {
        for (auto& s : sizes) TTF_CloseFont(s.font);
    }

    // The returned reference holds only until the next At, which may erase from the vector or grow
    // it.
    Sized& At(int pixelSize) const {
        if (pixelSize < 1) pixelSize = 1;
        ++useClock;
        for (auto& s : sizes)
            if (s.size == pixelSize) {
                s.lastUse = useClock;
                return s;
            }
        // The limit is eight sizes plus the probe: with nine open, a tenth closes the one with the
        // lowest lastUse, passing over 16.
        if (static_cast<int>(sizes.size()) >= kMaxSizesPerFace + 1) {
            // Keep the probe size (it answers HasGlyph) and close the least recently used.
            size_t victim = sizes.size();
            for (size_t i = 0; i < sizes.size(); ++i)
                if (sizes[i].size != kProbeSize &&
                    (victim == sizes.size() || sizes[i].lastUse < sizes[victim].lastUse))
                    victim = i;
            if (victim < sizes.size()) {
                TTF_CloseFont(sizes[victim].font);
                sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(victim));
            }
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 hands the stream to SDL2_ttf, which closes it with the font or when opening fails.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!font)
            throw Error("font '" + path + "' cannot be opened at " + std::to_string(pixelSize) +
                        " pixels: " + TTF_GetError());
        sizes.push_back({pixelSize, font, "", useClock, {}});
        return sizes.back();
    }

    TTF_Font* Shaping(int pixelSize, std::string_view script) const {
        Sized& s = At(pixelSize);
        if (script.size() == 4 && s.script != script) {
            // Per-font script (SDL2_ttf 2.20); a build without HarfBuzz refuses it, which
            // EnsureTtf has already reported.
            TTF_SetFontScriptName(s.font, std::string(script).c_str());
            // Noted even when the call is refused, so the same tag is not sent again for each run.
            s.script = std::string(script);
        }
        return s.font;
    }
};

FontFace::FontFace(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->path = path_;
}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Open(const std::filesystem::path& file) {
    EnsureTtf();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("font file '" + file.string() + "' cannot be read");
    std::shared_ptr<FontFace> face(new FontFace(file.string()));
    // In one read of the file's size: a byte at a time through the stream buffer took
    // about 8 % of the story's load for its few megabytes of fonts.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) throw Error("font file '" + file.string() + "' cannot be read");
    face->impl_->bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(face->impl_->bytes.data(), size))
        throw Error("font file '" + file.string() + "' cannot be read");
    if (face->impl_->bytes.empty()) throw Error("font file '" + file.string() + "' is empty");
    try {
        // Tests the file and also creates the entry HasGlyph uses, which At does not evict.
        face->impl_->At(kProbeSize);
    } catch (const Error&) {
        throw Error("'" + file.string() + "' is not a font SDL2_ttf can read: " + TTF_GetError());
    }
    return face;
}

bool FontFace::HasGlyph(char32_t c) const {
    return TTF_GlyphIsProvided32(impl_->At(kProbeSize).font, static_cast<Uint32>(c)) != 0;
}

FontMetrics FontFace::Metrics(int pixelSize) const {
    TTF_Font* f = impl_->At(pixelSize).font;
    // SDL2_ttf gives a descent below the baseline as a negative number, so -4 becomes 4.
    return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

int FontFace::Measure(int pixelSize, std::string_view utf8, std::string_view script) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    // The C call needs a terminating null, which a view need not have, hence the copy. A failure
    // counts as width 0.
    if (TTF_SizeUTF8(impl_->Shaping(pixelSize, script), std::string(utf8).c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Gives the unshaped advance, without kerning, from a cache that goes when its size is closed. A
// failed lookup is cached as 0 too.
int FontFace::Advance(int pixelSize, char32_t c) const {
    Impl::Sized& s = impl_->At(pixelSize);
    auto it = s.advances.find(c);
    if (it != s.advances.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(s.font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) !=
        0)
        advance = 0;
    s.advances.emplace(c, advance);
    return advance;
}

RunCoverage FontFace::Render(int pixelSize, std::string_view utf8, std::string_view script) const {
    RunCoverage out;
    TTF_Font* font = impl_->Shaping(pixelSize, script);
    // Set before the empty check, so an empty run still reports the font's ascent and height, with
    // width 0 and no pixels.
    out.ascent = TTF_FontAscent(font);
    out.height = TTF_FontHeight(font);
    if (utf8.empty()) return out;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), {255, 255, 255, 255});
    if (!s) return out;  // nothing visible (only zero-width characters)
    out.width = s->w;
    out.height = s->h;
    out.alpha.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    // Blended output is ARGB8888 with the colour fixed to white: the alpha is the coverage.
    for (int y = 0; y < s->h; ++y) {
        // Source rows are pitch bytes apart, which can exceed four times the width, while the
        // output is packed. A pixel 0x80FFFFFF gives coverage 0x80, or 128.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                    static_cast<ptrdiff_t>(y) * s->pitch);
        uint8_t* dst = out.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
        for (int x = 0; x < s->w; ++x) dst[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace engine::ui
