// A typeface as labels use it: a main font file and the files that supply the characters it
// lacks (a Latin font falls back to a CJK one for Japanese). Fonts are immutable, shared and
// opened once per process; components hold FontRefs, written in data as a path.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "engine/data/Reflect.h"
#include "engine/ui/ttf/FontFace.h"

namespace engine::ui {

class Font {
public:
    // Font files of the platform, used when the data brings none of its own.
    static constexpr const char* kSystemSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kSystemCjk =
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

    // The font in `path` (a data path such as "fonts/Story.ttf", or an absolute file path)
    // followed by its own `fallbacks`, then the default fallbacks. Opened once per distinct
    // list. Throws engine::Error naming the file that is missing or unreadable.
    static std::shared_ptr<const Font> Load(std::string_view path,
                                            const std::vector<std::string>& fallbacks = {});
    // "fonts/DejaVuSans.ttf" of the data when it ships one, else the system's DejaVu Sans;
    // with the default fallbacks.
    static std::shared_ptr<const Font> Default();
    // Tried after every font's own files. Defaults to Droid Sans Fallback (data
    // "fonts/DroidSansFallbackFull.ttf", else the system's) and the default main font, where
    // they exist. Fonts loaded before a change keep the list they were made with.
    static void SetDefaultFallbacks(std::vector<std::string> paths);
    static const std::vector<std::string>& defaultFallbacks();

    // The path it was loaded by (what data wrote).
    const std::string& path() const { return path_; }
    const std::vector<std::string>& fallbacks() const { return ownFallbacks_; }
    // The main face first, then the fallbacks in order, without repeats.
    const std::vector<std::shared_ptr<FontFace>>& chain() const { return chain_; }
    const FontFace& mainFace() const { return *chain_.front(); }
    // Index in chain() of the first face that has the character, or -1 when none has it.
    int FaceFor(char32_t c) const;

    Font(std::string path, std::vector<std::string> ownFallbacks,
         std::vector<std::shared_ptr<FontFace>> chain);

private:
    std::string path_;
    std::vector<std::string> ownFallbacks_;
    std::vector<std::shared_ptr<FontFace>> chain_;
    mutable std::unordered_map<char32_t, int> faceOf_;
};

using FontRef = std::shared_ptr<const Font>;

}  // namespace engine::ui

namespace engine {
// In data: null (the default font), a path ("fonts/Story.ttf"), or
// {"file": "fonts/Story.ttf", "fallbacks": ["fonts/Kana.ttf"]}.
template <>
struct FieldTraits<ui::FontRef> {
    static std::string Name();
    static void Read(ui::FontRef& v, const Json& j, LoadContext& ctx);
    static void Copy(const ui::FontRef& src, ui::FontRef& dst, CopyContext&) { dst = src; }
    static Json Write(const ui::FontRef& v);
};
}  // namespace engine
