/*
 * Runs each bake stage the options ask for and gathers the outcome in one report. The atlas, sound
 * and speech stages here share a path: hash the inputs, compare with the stamp kept beside the
 * outputs, skip on a match, otherwise bake and write a new stamp. The stamp must come after its
 * outputs, because a matching stamp is what lets a later run skip the work. Names collected in
 * `live` then tell RemoveOrphans which stamps still have a source. An exception while one item is
 * baked becomes an error in the report and the loop goes on.
 */
#include "tools/bake/Bake.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/bake/AtlasPage.h"
#include "tools/bake/ContentHash.h"
#include "tools/bake/FigureBake.h"
#include "tools/bake/OutputStamp.h"
#include "tools/bake/PuppetBake.h"
#include "tools/bake/SoundRecipe.h"
#include "tools/bake/Speech.h"
#include "tools/bake/Synth.h"
#include "tools/bake/WavFile.h"

namespace bake {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampSuffix = ".hash";

// Directory iteration has no fixed order. Sorting keeps hashes, which depend on the order files
// are added, and report lines the same from run to run. The folder must exist, or the iterator
// throws.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The .json sources of a folder; anything else there is reported, never silently taken.
std::vector<fs::path> JsonSources(const fs::path& folder, BakeReport& report) {
    std::vector<fs::path> sources;
    for (const auto& path : SortedEntries(folder)) {
        if (fs::is_regular_file(path) && path.extension() == ".json") {
            sources.push_back(path);
        } else if (path.filename().string().front() != '.') {
            report.warnings.push_back(path.string() +
                                      ": ignored (only .json sources are baked here)");
        }
    }
    return sources;
}

// "demo_2" is an overflow page of "demo" when a page "demo" exists.
bool IsOverflowName(const std::string& name, const std::set<std::string>& pages) {
    // Only the last underscore counts and digits must follow it: "demo_2" is tested against "demo"
    // and "demo_1_2" against "demo_1", while "demo_" and "demo_x" are ordinary names.
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == name.size()) return false;
    for (size_t i = underscore + 1; i < name.size(); ++i) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold in non-ASCII names.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return pages.count(name.substr(0, underscore)) > 0;
}

// Removes the outputs of stamps in `folder` whose source is gone.
void RemoveOrphans(const fs::path& folder, const std::set<std::string>& live,
                   const std::string& kind, BakeReport& report) {
    // The folder is missing until something of this kind has been baked, and SortedEntries would
    // throw on it.
    if (!fs::is_directory(folder)) return;
    for (const auto& path : SortedEntries(folder)) {
        // The stamp "demo.hash" has the stem "demo", the same name the bake loops put in `live`.
        if (path.extension() != kStampSuffix || live.count(path.stem().string())) continue;
        const auto stamp = ReadStamp(path);
        // The stamp lists the files its source produced, so it has to be read before it is
        // deleted. The empty list means that none of them is to be kept.
        RemoveStale(stamp, {}, folder);
        std::error_code ec;
        fs::remove(path, ec);
        report.removed.push_back(kind + "/" + path.stem().string());
    }
}

void BakeAtlases(const BakeOptions& options, BakeReport& report) {
    const fs::path drawings = options.content / "drawings";
    const fs::path outFolder = options.out / "atlases";
    // All page names are gathered before the first page is baked, since IsOverflowName needs the
    // full set whatever the order of the folders.
    std::set<std::string> pages, live;
    std::vector<fs::path> folders;
    if (fs::is_directory(drawings)) {
        for (const auto& path : SortedEntries(drawings)) {
            if (fs::is_directory(path)) {
                folders.push_back(path);
                pages.insert(path.filename().string());
            } else if (path.filename().string().front() != '.') {
                report.warnings.push_back(
                    path.string() +
                    ": ignored (drawings belong in a page folder, drawings/<page>/)");
            }
        }
    }
    for (const auto& folder : folders) {
        const std::string page = folder.filename().string();
        // With folders "demo" and "demo_1", a second page of "demo" would be written to the same
        // demo_1.png as the first page of "demo_1".
        if (IsOverflowName(page, pages)) {
            report.errors.push_back(folder.string() +
                                    ": the page name clashes with the overflow pages of \"" +
                                    page.substr(0, page.rfind('_')) + "\"; rename the folder");
            continue;
        }
        const auto sources = JsonSources(folder, report);
        if (sources.empty()) {
            report.warnings.push_back(folder.string() + ": no drawings, no page baked");
            continue;
        }
        // Entered before anything can fail, so a page whose sources are broken for now keeps its
        // earlier outputs instead of losing them as an orphan.
        live.insert(page);
        ContentHash hash;
        hash.Add(options.fingerprint).Add("atlas").Add(page);
        try {
            // Paths go in relative to the page folder: renaming a drawing changes the hash, moving
            // the whole content tree does not.
            for (const auto& source : sources) hash.AddFile(source, folder);
            fs::create_directories(outFolder);
            const fs::path stampFile = outFolder / (page + kStampSuffix);
            if (!options.force && IsUpToDate(stampFile, hash.Hex())) {
                report.upToDate.push_back("atlases/" + page);
                continue;
            }
            // Read before WriteStamp replaces it. If "demo" shrinks from two pages to one, only
            // the old stamp still names demo_1.png and demo_1.json, and RemoveStale can delete
            // them.
            const auto old = ReadStamp(stampFile);
            const AtlasPageResult result = BakeAtlasPage(page, sources, outFolder);
            RemoveStale(old, result.outputs, outFolder);
            // Written last, so when changed sources fail to bake, the old hash stays in place and
            // the next run tries them again.
            WriteStamp({hash.Hex(), result.outputs}, stampFile);
            report.baked.push_back("atlases/" + page + " (" + std::to_string(result.sprites) +
                                   " sprites on " + std::to_string(result.pages) +
                                   (result.pages == 1 ? " page)" : " pages)"));
            report.warnings.insert(report.warnings.end(), result.warnings.begin(),
                                   result.warnings.end());
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
        }
    }
    RemoveOrphans(outFolder, live, "atlases", report);
}

void BakeSounds(const BakeOptions& options, BakeReport& report) {
    const fs::path recipes = options.content / "sounds";
    const fs::path outFolder = options.out / "sounds";
    std::set<std::string> live;
    if (fs::is_directory(recipes)) {
        for (const auto& source : JsonSources(recipes, report)) {
            // The stem names both the wav and its stamp, so a source has one fixed output. That is
            // why no RemoveStale is needed here, unlike for atlases, whose page count can change.
            const std::string name = source.stem().string();
            live.insert(name);
            try {
                ContentHash hash;
                hash.Add(options.fingerprint).Add("sound").AddFile(source, recipes);
                fs::create_directories(outFolder);
                const fs::path stampFile = outFolder / (name + kStampSuffix);
                const std::string wav = name + ".wav";
                if (!options.force && IsUpToDate(stampFile, hash.Hex())) {
                    report.upToDate.push_back("sounds/" + wav);
                    continue;
                }
                const SoundRecipe recipe = LoadSoundRecipe(source);
                WriteWav(Synthesize(recipe), recipe.loop, outFolder / wav);
                WriteStamp({hash.Hex(), {wav}}, stampFile);
                report.baked.push_back("sounds/" + wav);
            } catch (const std::exception& e) {
                report.errors.push_back(e.what());
            }
        }
    }
    RemoveOrphans(outFolder, live, "sounds", report);
}

void BakeSpeech(const BakeOptions& options, BakeReport& report) {
    const fs::path voicesFile = options.content / "speech" / "voices.json";
    // Leaving here also skips RemoveOrphans, so a run without a string table keeps the lines
    // recorded earlier.
    if (options.strings.empty() || !fs::exists(voicesFile)) return;
    SpeechSource source;
    std::vector<SpeechLine> lines;
    try {
        source = LoadSpeechSource(voicesFile);
        std::ifstream in(options.strings, std::ios::binary);
        if (!in) throw std::runtime_error(options.strings.string() + ": cannot read the string table");
        std::ostringstream text;
        text << in.rdbuf();
        lines = SpokenLines(source, text.str(), options.strings.string());
    } catch (const std::exception& e) {
        report.errors.push_back(e.what());
        // Going on with no lines would leave `live` empty, and every recording would then count as
        // an orphan.
        return;
    }
    const std::string kind = "sounds/speech-" + source.language;
    const fs::path outFolder = options.out / "sounds" / ("speech-" + source.language);
    std::set<std::string> live;
    for (const SpeechLine& line : lines) {
        live.insert(line.name);
        try {
            // A voice that is not in the table makes at() throw, which costs this line only and is
            // reported under the voice's name.
            const SpeechVoice& voice = source.voices.at(line.voice);
            ContentHash hash;
            // Only this line's text and its voice's settings are hashed, not the whole of
            // voices.json, so changing one voice records just the lines it speaks. Separate Add
            // calls keep rate 12 with pitch 3 apart from rate 1 with pitch 23.
            hash.Add(options.fingerprint).Add("speech").Add(voice.espeak);
            hash.Add(std::to_string(voice.rate)).Add(std::to_string(voice.pitch)).Add(line.text);
            fs::create_directories(outFolder);
            const fs::path stampFile = outFolder / (line.name + kStampSuffix);
            const std::string wav = line.name + ".wav";
            if (!options.force && IsUpToDate(stampFile, hash.Hex())) {
                report.upToDate.push_back(kind + "/" + wav);
                continue;
            }
            WriteWav(Speak(voice, line.text), false, outFolder / wav);
            WriteStamp({hash.Hex(), {wav}}, stampFile);
            report.baked.push_back(kind + "/" + wav);
        } catch (const std::exception& e) {
            report.errors.push_back(voicesFile.string() + ": " + line.voice + ": " + e.what());
        }
    }
    RemoveOrphans(outFolder, live, kind, report);
}

}  // namespace

BakeReport Bake(const BakeOptions& options) {
    // Checked before any stage runs, because the stages take a missing source folder to mean there
    // are no sources and would remove the existing outputs as orphans.
    if (!fs::is_directory(options.content)) {
        throw std::invalid_argument(options.content.string() +
                                    ": the content folder does not exist");
    }
    BakeReport report;
    if (options.atlases) BakeAtlases(options, report);
    if (options.figures) BakeFigures(options, report);
    if (options.puppets) BakePuppets(options, report);
    if (options.sounds) BakeSounds(options, report);
    if (options.speech) BakeSpeech(options, report);
    return report;
}

}  // namespace bake
