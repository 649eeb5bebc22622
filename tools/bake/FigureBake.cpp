/*
 * Draws the animations of every figure, packs their sprites onto atlas pages and writes a JSON
 * asset for each animation. BakeFigures walks the figure folders, BakeFigure loads the rig and
 * goes through the group files beside it, BakeGroup checks names and decides by a stamp whether
 * work is needed, and BakeFigureGroup does the drawing and writing. A FigureBakeState runs through
 * all figures, recording which groups exist and who owns each animation name. The final sweep
 * relies on it, so it comes after every folder has been visited. Errors of a rig or group are
 * caught and added to the report, and the remaining sources are still baked.
 */
#include "tools/bake/FigureBake.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "tools/bake/AtlasPage.h"
#include "tools/bake/ContentHash.h"
#include "tools/bake/InkDrawing.h"
#include "tools/bake/OutputStamp.h"
#include "tools/bake/Random.h"
#include "tools/bake/SourceError.h"

namespace bake {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAnimationFolder = "assets/animations";
constexpr const char* kStampFolder = "figures";

struct FrameRefs {
    std::string sprite, shadow, shadowMirrored, overlay;  // sprite references, or empty
};

nlohmann::ordered_json Pair(Point p) {
    return nlohmann::ordered_json::array({p.x, p.y});
}

// Both the optional template and the optional overlay use an empty string for "none", which
// becomes null in the JSON.
nlohmann::ordered_json Reference(const std::string& ref) {
    return ref.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(ref);
}

// One frame per line, so a diff shows which frame changed.
std::string AnimationJson(const Rig& rig, const FigureAnimation& a,
                          const std::vector<FigureFrame>& frames,
                          const std::vector<FrameRefs>& refs) {
    std::ostringstream out;
    // The outer object is written by hand because a single dump of the whole would not give one
    // line per frame. The template still goes through dump so that it is quoted and escaped.
    out << "{\"class\": \"SpriteAnimation\", \"fields\": {\"flipDirectionAtEnd\": "
        << (a.flipDirectionAtEnd ? "true" : "false")
        << ", \"template\": " << Reference(a.templatePath).dump() << ", \"frames\": [\n";
    for (int i = 0; i < a.frames; ++i) {
        nlohmann::ordered_json frame;
        // An empty animation has no sprites, so `refs` and `frames` are not touched here. In any
        // other, both must hold at least `a.frames` entries.
        if (a.empty) {
            frame["compoundSprite"] = nullptr;
        } else {
            const FrameRefs& r = refs[static_cast<size_t>(i)];
            nlohmann::ordered_json c = {{"sprite", r.sprite},
                                        {"shadowSprite", r.shadow},
                                        {"shadowSpriteMirrored", r.shadowMirrored},
                                        {"additionalSprite", Reference(r.overlay)}};
            // The place is measured from the pivot, so the unwidened rig serves here even when the
            // frames were drawn on a wider canvas.
            if (a.secondaryPivot) {
                const BonePlace place =
                    PlaceOf(rig, frames[static_cast<size_t>(i)].pose, *a.secondaryPivot);
                c["secondaryPivotOffset"] = Pair(place.point);
                c["secondaryPivotAngle"] = place.angle + a.secondaryPivotAngle;
            }
            frame["compoundSprite"] = std::move(c);
        }
        // `offsets` needs an entry for every frame, also in an empty animation.
        frame["offset"] = Pair(a.offsets[static_cast<size_t>(i)]);
        // Events and sounds are sparse, keyed by frame number: a frame without them gets an empty
        // array and null.
        const auto events = a.events.find(i);
        frame["events"] = events == a.events.end() ? nlohmann::ordered_json::array()
                                                   : nlohmann::ordered_json(events->second);
        const auto sound = a.sounds.find(i);
        frame["sound"] = sound == a.sounds.end() ? nlohmann::ordered_json(nullptr)
                                                 : nlohmann::ordered_json(sound->second);
        // JSON allows no comma after the last element, so the last frame ends with a bare newline.
        out << "  " << frame.dump() << (i + 1 < a.frames ? ",\n" : "\n");
    }
    out << "]}}\n";
    return out.str();
}

// Only files the figure bake makes are ever removed through a stamp.
bool IsFigureOutput(const std::string& relative) {
    // Paths come from a stamp file, so one that could climb out of the output folder is turned
    // down. A backslash counts too, being a separator on Windows.
    if (relative.find("..") != std::string::npos || relative.find('\\') != std::string::npos) {
        return false;
    }
    // rfind with position 0 tests the start of the string: "atlases/x.png" passes,
    // "figures/x.hash" does not.
    return relative.rfind("atlases/", 0) == 0 || relative.rfind(kAnimationFolder, 0) == 0;
}

// Lets a deleted output trigger a new bake although the sources are unchanged. With the error
// code, a file that cannot be examined counts as missing instead of throwing. An empty list counts
// as complete.
bool OutputsExist(const OutputStamp& stamp, const fs::path& out) {
    std::error_code ec;
    return std::all_of(stamp.outputs.begin(), stamp.outputs.end(),
                       [&](const std::string& f) { return fs::is_regular_file(out / f, ec); });
}

// Deletes what the old stamp lists and `kept` does not, such as the second page of a group that
// now fits on one. An empty `kept` deletes every figure output the stamp lists.
void RemoveOutputs(const std::optional<OutputStamp>& old, const std::vector<std::string>& kept,
                   const fs::path& out) {
    if (!old) return;
    for (const auto& f : old->outputs) {
        if (std::find(kept.begin(), kept.end(), f) != kept.end() || !IsFigureOutput(f)) continue;
        std::error_code ec;
        // The error code keeps a file that is already gone or locked from stopping the bake.
        fs::remove(out / f, ec);
    }
}

// A directory iterator has no specified order. Sorting makes the report repeatable and fixes which
// file is first to claim an animation name.
std::vector<fs::path> Sorted(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

// The number is added even for a single frame, unlike Drawing::FrameName: "idle" with one frame
// gives "idle_0".
std::string FigureSpriteName(const std::string& animation, int frame) {
    return animation + "_" + std::to_string(frame);
}

// Works on a copy. A canvas 100 wide with its pivot at 50 and a `wide` of 40 becomes 140 with the
// pivot at 70, which adds 20 pixels on either side.
Rig CanvasRig(const Rig& rig, const FigureAnimation& animation) {
    Rig wide = rig;
    wide.width += animation.wide;
    wide.pivot.x += animation.wide / 2.0;
    return wide;
}

// Expects the rig as loaded, since it applies CanvasRig itself; a rig already widened would be
// widened twice.
FigureFrameImages DrawFigureFrame(const Rig& baseRig, const FigureAnimation& animation,
                                  const FigureFrame& frame, int index) {
    const Rig rig = CanvasRig(baseRig, animation);
    // Every frame is drawn anew, its boil seeded by the animation and the frame, so a held
    // pose lives and a re-bake gives the same pixels.
    const uint32_t seed = SeedFromName(animation.name);
    const std::string name = FigureSpriteName(animation.name, index);
    FigureFrameImages images;
    Drawing drawing = FigureShapes(rig, frame, seed, name);
    // Partners stand behind the figure, each on a canvas whose pivot is its own place.
    for (size_t p = 0; p < frame.partners.size() && p < animation.partners.size(); ++p) {
        // Only the pivot is moved. FigureShapes adds it to every point, so the partner's shapes
        // come out in the figure's own canvas pixels and can be merged directly.
        Rig at = rig;
        at.pivot = {rig.pivot.x + animation.partners[p].at.x,
                    rig.pivot.y + animation.partners[p].at.y};
        // A partner brings only a pose: its frame has no props and no partners of its own.
        FigureFrame alone;
        alone.pose = frame.partners[p];
        Drawing partner = FigureShapes(at, alone, seed, name);
        // Shapes are painted in list order, and each partner goes to the front of the list. With
        // two partners the second is painted first, then the first, then the figure.
        drawing.shapes.insert(drawing.shapes.begin(), partner.shapes.begin(), partner.shapes.end());
    }
    images.figure = DrawFrame(drawing, index);
    if (!rig.overlay.empty()) {
        images.overlay = DrawFrame(OverlayShapes(rig, frame, seed, name + "-pin"), index);
    }
    // Made from the finished figure image, so partners cast a shadow too, while the overlay, drawn
    // on its own image, does not.
    images.shadow = ShadowOf(images.figure, rig.pivot);
    return images;
}

// Works in two passes, because the page a sprite lands on is known only once all of them are
// packed. The drawing pass writes nothing, so a frame that fails there leaves the earlier outputs
// as they were.
FigureGroupResult BakeFigureGroup(const Rig& rig, const FigureGroup& group, const fs::path& out) {
    FigureGroupResult result;
    const std::string page = group.PageName();
    std::vector<AtlasSprite> sprites;
    std::map<std::string, std::vector<FigureFrame>> posesOf;
    for (const auto& a : group.animations) {
        auto frames = InBetween(a);
        for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
            const auto images = DrawFigureFrame(rig, a, frames[static_cast<size_t>(i)], i);
            const std::string name = FigureSpriteName(a.name, i);
            auto add = [&](std::string spriteName, const Image& image, Point pivot) {
                AtlasSprite s = MakeAtlasSprite(std::move(spriteName), image, pivot.x, pivot.y);
                // Applies to each sprite passed in, so when the rig has an overlay it must show in
                // every frame, just like the figure and its shadows.
                if (s.trimmed.image.width == 0) {
                    throw SourceError(
                        group.file, a.field,
                        "frame " + std::to_string(i) + " draws nothing in the canvas");
                }
                sprites.push_back(std::move(s));
            };
            // Only a warning: the clipped frame is still baked.
            if (TouchesEdge(images.figure)) {
                result.warnings.push_back(group.file + ": " + a.field + ": frame " +
                                          std::to_string(i) + " of \"" + a.name +
                                          "\" reaches the canvas edge (" + rig.file +
                                          ": canvas) and is cut off");
            }
            // DrawFigureFrame widened its own copy of the rig, so the matching pivot is worked out
            // again here. The shadows have images of another size and bring their own pivots.
            const Point pivot = CanvasRig(rig, a).pivot;
            add(name, images.figure, pivot);
            add(name + "-shadow", images.shadow.image, images.shadow.pivot);
            const Shadow mirrored = MirroredShadowOf(images.figure, pivot);
            add(name + "-shadow-mirrored", mirrored.image, mirrored.pivot);
            if (images.overlay) add(name + "-pin", *images.overlay, pivot);
        }
        // Kept for AnimationJson, which reads the poses again for secondary pivots. The move has
        // to come after the loop that still uses `frames`.
        posesOf[a.name] = std::move(frames);
    }

    const fs::path atlases = out / "atlases";
    const fs::path animations = out / kAnimationFolder / group.figure;
    fs::create_directories(atlases);
    fs::create_directories(animations);
    std::vector<std::string>& outputs = result.outputs;
    const WrittenAtlas written = WriteAtlasPages(page, std::move(sprites), atlases);
    // Recorded relative to `out` and with the folder in front, the form that OutputsExist and
    // IsFigureOutput work with.
    for (const auto& f : written.result.outputs) outputs.push_back("atlases/" + f);

    // Finds the page that took the sprite, as a group may spread over several. The lookup throws
    // for a name that was not packed.
    auto ref = [&](const std::string& sprite) {
        return "atlases/" + written.pageOf.at(sprite) + "#" + sprite;
    };
    for (const auto& a : group.animations) {
        std::vector<FrameRefs> refs;
        if (!a.empty) {
            // Counts to `a.frames`, while the sprites were made one per frame from InBetween. The
            // two counts must agree, or `ref` asks for a sprite that does not exist.
            for (int i = 0; i < a.frames; ++i) {
                const std::string name = FigureSpriteName(a.name, i);
                // The suffixes must match those used when the sprites were added above.
                refs.push_back({ref(name), ref(name + "-shadow"), ref(name + "-shadow-mirrored"),
                                rig.overlay.empty() ? std::string() : ref(name + "-pin")});
            }
        }
        const std::string file = a.name + ".json";
        WriteFileAtomically(animations / file, AnimationJson(rig, a, posesOf[a.name], refs));
        outputs.push_back(std::string(kAnimationFolder) + "/" + group.figure + "/" + file);
    }
    return result;
}

namespace {

// What the figure bake keeps across figures: the groups that still exist (their stamps stay)
// and which file makes each animation name.
struct FigureBakeState {
    std::set<std::string> live;
    // From animation name to the path of the source that claimed it first.
    std::map<std::string, std::string> ownerOf;
};

// The name checks come before the stamp comparison, so a group that is up to date still claims its
// animation names and a later duplicate is caught. They also come before any output is written.
void BakeGroup(const BakeOptions& options, const Rig& rig, const fs::path& rigFile,
               const fs::path& file, FigureBakeState& state, BakeReport& report) {
    const FigureGroup group = LoadFigureGroup(file, rig);
    const std::string page = group.PageName();
    // The page name goes into sprite references ("atlases/<page>#<sprite>") and file names.
    const bool plain = std::all_of(page.begin(), page.end(), [](unsigned char c) {
        // The parameter is unsigned char because isalnum is undefined for negative values, which
        // plain char can yield for non-ASCII bytes.
        return std::isalnum(c) || c == '-' || c == '_';
    });
    if (!plain) {
        throw SourceError(file.string(), "",
                          "the page \"" + page +
                              "\" may hold only letters, digits, '-' and '_': rename the figure "
                              "folder or the file");
    }
    // Refuses a group whose name ends in an underscore and digits only: "walk_2" fails, while
    // "walk_" and "walk_2b" pass.
    const auto underscore = group.group.rfind('_');
    if (underscore != std::string::npos && underscore + 1 < group.group.size() &&
        std::all_of(group.group.begin() + static_cast<long>(underscore) + 1, group.group.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        throw SourceError(file.string(), "",
                          "a group named like an overflow page (\"" + group.group +
                              "\") would clash with the pages of \"" +
                              group.group.substr(0, underscore) + "\"; rename the file");
    }
    if (fs::exists(options.content / "drawings" / page)) {
        throw SourceError(
            file.string(), "",
            "its atlas page \"" + page + "\" clashes with the drawings page of that name");
    }
    for (const auto& a : group.animations) {
        // emplace leaves an existing entry alone, so on a clash `it` still names the first owner.
        // A name repeated within one file is caught the same way.
        const auto [it, fresh] = state.ownerOf.emplace(a.name, file.string());
        if (!fresh) {
            throw SourceError(file.string(), a.field + ".name",
                              "\"" + a.name + "\" is made by " + it->second +
                                  " too; animation names must be unique");
        }
    }
    const fs::path figures = options.content / "figures";
    ContentHash hash;
    hash.Add(options.fingerprint).Add("figure").Add(page);
    // The rig is part of every group's hash, so editing it rebakes the whole figure, while editing
    // one group file leaves the others alone. Names are taken relative to the figures folder, so
    // moving the content folder changes no hash.
    hash.AddFile(rigFile, figures).AddFile(file, figures);
    const fs::path stamps = options.out / kStampFolder;
    fs::create_directories(stamps);
    const fs::path stampFile = stamps / (page + ".hash");
    const auto old = ReadStamp(stampFile);
    // Skipping needs all of these: no forced bake, a readable stamp, the same hash and every
    // listed output in place.
    if (!options.force && old && old->hash == hash.Hex() && OutputsExist(*old, options.out)) {
        report.upToDate.push_back("figures/" + page);
        return;
    }
    // The order matters: stale files can be told only from the new output list, and the stamp is
    // written last. If the bake throws, the old stamp stays, so changed sources are tried again on
    // the next run.
    const auto result = BakeFigureGroup(rig, group, options.out);
    RemoveOutputs(old, result.outputs, options.out);
    WriteStamp({hash.Hex(), result.outputs}, stampFile);
    report.baked.push_back("figures/" + page + " (" + std::to_string(group.animations.size()) +
                           " animations)");
    report.warnings.insert(report.warnings.end(), result.warnings.begin(), result.warnings.end());
}

void BakeFigure(const BakeOptions& options, const fs::path& folder, FigureBakeState& state,
                BakeReport& report) {
    const fs::path rigFile = folder / kRigFile;
    std::vector<fs::path> groups;
    for (const auto& p : Sorted(folder)) {
        if (p.filename() == kRigFile) continue;
        if (fs::is_regular_file(p) && p.extension() == ".json") {
            groups.push_back(p);
            // A group that fails keeps its old outputs: its stamp must not look orphaned.
            state.live.insert(folder.filename().string() + "-" + p.stem().string());
        } else if (p.filename().string().front() != '.') {
            // Files starting with a dot are passed over silently; anything else, subfolders
            // included, is named in a warning.
            report.warnings.push_back(p.string() + ": ignored (only .json sources are baked here)");
        }
    }
    Rig rig;
    // Without a rig no group can be baked, so a failure here gives one error for the whole figure
    // and ends it. Its groups are already in `live`, so their earlier outputs survive the sweep.
    try {
        if (!fs::is_regular_file(rigFile)) {
            throw SourceError(rigFile.string(), "", "is missing: every figure needs its rig");
        }
        rig = LoadRig(rigFile);
    } catch (const std::exception& e) {
        report.errors.push_back(e.what());
        return;
    }
    for (const auto& file : groups) {
        // Caught per group, so one bad source does not keep its neighbours from being baked.
        try {
            BakeGroup(options, rig, rigFile, file, state, report);
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
        }
    }
}

}  // namespace

void BakeFigures(const BakeOptions& options, BakeReport& report) {
    const fs::path figures = options.content / "figures";
    FigureBakeState state;
    // A missing figures folder is no error: nothing is then live, and the sweep below clears every
    // earlier figure output.
    if (fs::is_directory(figures)) {
        for (const auto& folder : Sorted(figures)) {
            if (fs::is_directory(folder)) {
                BakeFigure(options, folder, state, report);
            } else if (folder.filename().string().front() != '.') {
                report.warnings.push_back(
                    folder.string() + ": ignored (figures belong in a folder, figures/<figure>/)");
            }
        }
    }
    // The outputs of groups that are gone go with their stamps.
    const fs::path stamps = options.out / kStampFolder;
    if (!fs::is_directory(stamps)) return;
    for (const auto& path : Sorted(stamps)) {
        // Sorted has read the whole folder before the loop starts, so removing stamps here does
        // not disturb a running directory iterator.
        if (path.extension() != ".hash" || state.live.count(path.stem().string())) continue;
        // Must come before the stamp is deleted, as the stamp is the only list of these files. If
        // it cannot be read, no outputs are removed but the stamp still goes.
        RemoveOutputs(ReadStamp(path), {}, options.out);
        std::error_code ec;
        fs::remove(path, ec);
        report.removed.push_back("figures/" + path.stem().string());
    }
}

}  // namespace bake
