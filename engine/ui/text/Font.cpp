/*
 * Finds font files, opens them and shares the results for the life of the process. Load() builds a
 * chain of faces: the main file, the caller's fallbacks, then the default ones. Two caches serve
 * it, one of faces by resolved file and one of fonts by the paths asked for, so different fonts
 * can share a face. FaceFor() then picks the face for a character. The FieldTraits functions at
 * the end turn data into a font through Load() and write back the paths it was loaded by.
 */
#include "engine/ui/text/Font.h"

#include <filesystem>
#include <map>
#include <optional>
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldTraits.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataSans = "fonts/DejaVuSans.ttf";
constexpr const char* kDataCjk = "fonts/DroidSansFallbackFull.ttf";

// A data path, else an absolute file path; empty when neither exists.
std::optional<fs::path> Locate(std::string_view path) {
    fs::path p(path);
    if (p.is_absolute()) {
        // With an error code the test reports an unreadable path as not found instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
        return std::nullopt;
    }
    return DataPaths::Resolve(path);
}

std::string DataOrSystem(const char* dataPath, const char* systemPath) {
    // Returns the data path as written, not the resolved file, so Font::path() gives the short
    // form. The system path is not checked here; callers find out through Locate() or OpenFace().
    if (DataPaths::Resolve(dataPath)) return dataPath;
    return systemPath;
}

struct Library {
    std::map<std::string, std::shared_ptr<FontFace>> faces;    // by resolved file
    std::map<std::string, std::shared_ptr<const Font>> fonts;  // by path + fallbacks
    std::vector<std::string> defaultFallbacks;
    bool fallbacksSet = false;
    std::shared_ptr<const Font> defaultFont;  // found once: finding it asks the file system
};
Library& library() {
    static Library lib;
    return lib;
}

std::shared_ptr<FontFace> OpenFace(std::string_view path) {
    std::optional<fs::path> file = Locate(path);
    if (!file) {
        std::string roots;
        for (auto& r : DataPaths::roots()) roots += (roots.empty() ? "" : ", ") + r.string();
        throw Error("font '" + std::string(path) + "' not found (" +
                    (fs::path(path).is_absolute() ? std::string("no such file")
                                                  : "searched the data roots " + roots) +
                    ")");
    }
    // The canonical form lets different spellings of a path, such as "fonts/a.ttf" and
    // "fonts/../fonts/a.ttf", share one face.
    std::string key = fs::weakly_canonical(*file).string();
    auto& faces = library().faces;
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    auto face = FontFace::Open(*file);
    faces.emplace(key, face);
    return face;
}

}  // namespace

Font::Font(std::string path, std::vector<std::string> ownFallbacks,
           std::vector<std::shared_ptr<FontFace>> chain)
    : path_(std::move(path)), ownFallbacks_(std::move(ownFallbacks)), chain_(std::move(chain)) {}

std::shared_ptr<const Font> Font::Load(std::string_view path,
                                       const std::vector<std::string>& fallbacks) {
    if (path.empty()) throw Error("a font needs the path of a font file");
    // The key joins the paths in order: "a.ttf" with the fallback "b.ttf" gives "a.ttf|b.ttf".
    // Default fallbacks are not part of it, which is why SetDefaultFallbacks() has to clear the
    // fonts.
    std::string key(path);
    for (auto& f : fallbacks) key += "|" + f;
    Library& lib = library();
    auto found = lib.fonts.find(key);
    if (found != lib.fonts.end()) return found->second;

    std::vector<std::shared_ptr<FontFace>> chain{OpenFace(path)};
    // Comparing pointers is enough, as OpenFace() returns the same face for the same file. The
    // default font shows the use: its main file is also the last default fallback and is not added
    // again.
    auto add = [&chain](const std::shared_ptr<FontFace>& face) {
        for (auto& f : chain)
            if (f == face) return;
        chain.push_back(face);
    };
    // A fallback the caller named must exist: OpenFace() throws if it does not.
    for (auto& f : fallbacks) add(OpenFace(f));
    // Default fallbacks are conveniences: one that is missing on this machine is skipped
    // (the label then shows boxes for what nothing else covers, and says so once).
    for (auto& f : defaultFallbacks())
        if (Locate(f)) add(OpenFace(f));
    auto font = std::make_shared<const Font>(std::string(path), fallbacks, std::move(chain));
    lib.fonts.emplace(key, font);
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    Library& lib = library();
    if (!lib.defaultFont) lib.defaultFont = Load(DataOrSystem(kDataSans, kSystemSans));
    return lib.defaultFont;
}

void Font::SetDefaultFallbacks(std::vector<std::string> paths) {
    Library& lib = library();
    lib.defaultFallbacks = std::move(paths);
    lib.fallbacksSet = true;
    // Later loads build new chains with the new list. Opened faces stay cached, and fonts that
    // components hold live on through their shared pointers.
    lib.fonts.clear();
    lib.defaultFont.reset();
}

const std::vector<std::string>& Font::defaultFallbacks() {
    Library& lib = library();
    if (!lib.fallbacksSet) {
        lib.defaultFallbacks = {DataOrSystem(kDataCjk, kSystemCjk),
                                DataOrSystem(kDataSans, kSystemSans)};
        lib.fallbacksSet = true;
    }
    return lib.defaultFallbacks;
}

// Remembers the answer for each character asked, -1 included, so the chain is searched once per
// character. The answers stay valid because the chain does not change after construction. If face
// 0 lacks a character and face 1 has it, the result is 1.
int Font::FaceFor(char32_t c) const {
    auto it = faceOf_.find(c);
    if (it != faceOf_.end()) return it->second;
    int found = -1;
    for (size_t i = 0; i < chain_.size(); ++i)
        if (chain_[i]->HasGlyph(c)) {
            found = static_cast<int>(i);
            break;
        }
    faceOf_.emplace(c, found);
    return found;
}

}  // namespace engine::ui

namespace engine {

std::string FieldTraits<ui::FontRef>::Name() {
    return "a font file path, {\"file\": path, \"fallbacks\": [paths]} or null";
}

void FieldTraits<ui::FontRef>::Read(ui::FontRef& v, const Json& j, LoadContext& ctx) {
    // Set first, so that bad data or a font that fails to load leaves null, which stands for the
    // default font.
    v = nullptr;
    if (j.is_null()) return;
    std::string file;
    std::vector<std::string> fallbacks;
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object() && j.contains("file") && j["file"].is_string()) {
        file = j["file"].get<std::string>();
        for (auto& [key, value] : j.items()) {
            if (key == "file") continue;
            // A key other than "file" and "fallbacks" is an error, so a misspelt one is reported
            // instead of ignored.
            if (key != "fallbacks" || !value.is_array()) {
                ctx.Fail(Name(), j);
                return;
            }
            for (auto& f : value) {
                if (!f.is_string()) {
                    ctx.Fail(Name(), j);
                    return;
                }
                fallbacks.push_back(f.get<std::string>());
            }
        }
    } else {
        ctx.Fail(Name(), j);
        return;
    }
    try {
        v = ui::Font::Load(file, fallbacks);
    } catch (const std::exception& e) {
        ctx.Error(ctx.Where() + ": " + e.what());
    }
}

Json FieldTraits<ui::FontRef>::Write(const ui::FontRef& v) {
    if (!v) return Json();
    // Uses the short form when there are no own fallbacks. Default fallbacks are not written,
    // since Load() adds them again.
    if (v->fallbacks().empty()) return v->path();
    return Json{{"file", v->path()}, {"fallbacks", v->fallbacks()}};
}

}  // namespace engine
