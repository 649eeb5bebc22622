/*
 * Serves texts from a table that is parsed on the first lookup and kept, with the chosen language
 * and the missing ids, in one shared State. Get calls GetRaw, which settles the language, takes
 * the text or builds one from the id, and fills in the arguments; Get then picks one variation. A
 * language change is stored first and announced afterwards, so that listeners can read the new
 * value back.
 */
#include "game/localisation/Localization.h"

#include <cctype>
#include <exception>
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "game/localisation/CsvTable.h"

namespace game::Localization {

std::string defaultLanguage = "en";
// Both resource names are read once, when their resource is first needed; a later change does not
// reload anything.
std::string path = "strings";
std::string textAssetName = "languages";

namespace {

constexpr const char* kLanguagePref = "language";

using Table = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;

// An unset optional means not read yet. A set but empty one means that reading was tried and gave
// nothing, and it is not tried again.
struct State {
    std::optional<Table> strings;
    std::vector<std::string> languages;
    std::optional<std::unordered_map<std::string, std::string>> languageInfo;
    std::optional<std::string> currentLanguage;
    std::vector<std::string> allMissingStringsList;
    std::string allMissingStrings;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& state() {
    static State s;
    return s;
}

engine::Event<>& languageChange() {
    static engine::Event<> e;
    return e;
}

// Reads the table once. A missing or broken table is reported and leaves the game with an
// empty one: every label then shows the text made from its id, and nothing else fails.
Table& table() {
    State& s = state();
    if (s.strings) return *s.strings;
    // Set before loading, so each early return below leaves an empty table and a failure is logged
    // once instead of on every lookup.
    s.strings.emplace();
    std::vector<CsvRow> rows;
    try {
        std::optional<std::string> text = engine::Resources::TryLoadText(path);
        if (!text) {
            engine::Log::Error("Localization: the string table (text resource '" + path +
                               "') is missing; texts show their ids");
            return *s.strings;
        }
        rows = ParseCsv(*text, "text resource '" + path + "'");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Localization: ") + e.what() + "; texts show their ids");
        return *s.strings;
    }
    if (rows.empty()) {
        engine::Log::Error("Localization: the string table '" + path + "' is empty");
        return *s.strings;
    }
    const CsvRow& header = rows.front();
    // Column 0 holds the ids, so languages start at column 1. Each named column gets its table
    // here even if it has no texts.
    for (size_t i = 1; i < header.size(); ++i) {
        if (header[i].empty()) continue;
        (*s.strings)[header[i]];
        s.languages.push_back(header[i]);
    }
    if (!s.strings->contains(defaultLanguage))
        engine::Log::Error("Localization: the string table '" + path +
                           "' has no column for the default language '" + defaultLanguage + "'");
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.empty() || row[0].empty()) continue;
        // Rows may be shorter or longer than the header; only the columns present in both are
        // read.
        for (size_t i = 1; i < row.size() && i < header.size(); ++i) {
            // An empty cell is not stored, so that text falls back to the default language instead
            // of showing blank.
            if (row[i].empty() || header[i].empty()) continue;
            auto& texts = (*s.strings)[header[i]];
            // The first text of a repeated id stays and later ones are dropped.
            if (!texts.emplace(row[0], row[i]).second)
                engine::Log::Warning("Key '" + row[0] + "' already exists in list");
        }
    }
    return *s.strings;
}

const std::unordered_map<std::string, std::string>& languageInfo() {
    State& s = state();
    if (s.languageInfo) return *s.languageInfo;
    s.languageInfo.emplace();
    std::optional<std::string> text;
    // A read that throws leaves text unset and ends like a missing resource: an empty map, so
    // every device language maps to the default.
    try {
        text = engine::Resources::TryLoadText(textAssetName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Localization: ") + e.what());
    }
    if (!text) {
        engine::Log::Error("Localization: the device-language list (text resource '" +
                           textAssetName + "') is missing; the default language is used");
        return *s.languageInfo;
    }
    size_t start = 0;
    // The last line ends at size(), which puts start one past it and ends the loop, with or
    // without a final line feed.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t space = line.find(' ');
        // The line "English en" maps "English" to "en". Words after a second space are ignored,
        // and a line with no space or a leading one is skipped.
        if (space != std::string::npos && space > 0) {
            size_t next = line.find(' ', space + 1);
            std::string code = line.substr(space + 1, next == std::string::npos
                                                         ? std::string::npos
                                                         : next - space - 1);
            if (!code.empty()) s.languageInfo->emplace(line.substr(0, space), code);
        }
        start = end + 1;
    }
    return *s.languageInfo;
}

// The text shown for an id that no language has: its last path part, with a placeholder
// for each argument its query names, so arguments still show.
std::string FallbackText(const std::string& item) {
    size_t slash = item.rfind('/');
    std::string text = slash == std::string::npos ? item : item.substr(slash + 1);
    if (size_t q = item.find('?'); q != std::string::npos) {
        // A second question mark ends the query. For "menu/hello?a&b" the query is "a&b", which
        // makes two pieces and the text "Hello?a&b {0} {1}".
        size_t q2 = item.find('?', q + 1);
        std::string query = item.substr(q + 1, q2 == std::string::npos ? std::string::npos
                                                                        : q2 - q - 1);
        int pieces = 1;
        for (char c : query)
            if (c == '&') ++pieces;
        for (int k = 0; k < pieces; ++k) text += " {" + std::to_string(k) + "}";
    }
    // An id that ends in a slash leaves no text to capitalise. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The list and the joined string grow together, and each warning prints the whole string, so the
// latest one shows every missing id so far.
void ReportMissing(const std::string& item) {
    State& s = state();
    for (const auto& id : s.allMissingStringsList)
        if (id == item) return;
    s.allMissingStringsList.push_back(item);
    s.allMissingStrings += item + "\n";
    engine::Log::Warning("Key " + item + " not found\nAll missing strings:\n" + s.allMissingStrings);
}

}  // namespace

const std::string& currentLanguage() {
    State& s = state();
    // A language taken from the device is cached but not written to the preferences, so the next
    // start follows the device again until the player chooses.
    if (!s.currentLanguage) {
        if (engine::PlayerPrefs::HasKey(kLanguagePref))
            s.currentLanguage = engine::PlayerPrefs::GetString(kLanguagePref);
        else
            s.currentLanguage = GetLanguageIso(engine::Platform::deviceLanguage());
    }
    return *s.currentLanguage;
}

void SetCurrentLanguage(const std::string& value) {
    if (value == currentLanguage()) return;
    state().currentLanguage = value;
    engine::PlayerPrefs::SetString(kLanguagePref, value);
    languageChange().Raise();
}

engine::Event<>& OnLanguageChange() {
    return languageChange();
}

std::optional<std::string> GetActualItemLanguage(const std::string& item, const std::string& lang) {
    const Table& t = table();
    if (auto it = t.find(lang); it != t.end() && it->second.contains(item)) return lang;
    if (auto it = t.find(defaultLanguage); it != t.end() && it->second.contains(item))
        return defaultLanguage;
    return std::nullopt;
}

std::string GetRaw(const std::string& item, const std::optional<std::string>& lang,
                   const std::vector<std::string>& args, bool localizeArgs) {
    if (item.empty()) return "";
    const Table& t = table();
    // An absent language, or one without a column, is replaced by the default before the lookup.
    std::string language = lang && t.contains(*lang) ? *lang : defaultLanguage;
    std::string text;
    if (std::optional<std::string> actual = GetActualItemLanguage(item, language)) {
        // Neither at() can throw, because GetActualItemLanguage has just found the id in that
        // language.
        text = t.at(*actual).at(item);
    } else {
        ReportMissing(item);
        text = FallbackText(item);
    }
    if (args.empty()) return text;
    if (!localizeArgs) return Format(text, args);
    std::vector<std::string> localized;
    localized.reserve(args.size());
    // Each argument is itself looked up as an id, in the current language even when lang is
    // another one. An argument that is no id is reported as missing and capitalised, so plain
    // names and numbers need localizeArgs false.
    for (const auto& a : args) localized.push_back(Get(a));
    return Format(text, localized);
}

std::string Get(const std::string& item, const std::string& lang, int& variationId,
                const std::vector<std::string>& args, bool localizeArgs) {
    std::string text = GetRaw(item, lang, args, localizeArgs);
    if (!IsSplittable(text)) {
        variationId = -1;
        return text;
    }
    std::vector<std::string> parts = Split(text);
    int n = static_cast<int>(parts.size());
    // For "a|b|c" an index from 0 to 2 is reused, which lets a caller keep its variation across
    // languages; -1 or 3 draws a new one.
    if (variationId >= 0 && variationId < n) return parts[variationId];
    variationId = engine::Random::Range(0, n);
    return parts[variationId];
}

std::string Get(const std::string& item, const std::vector<std::string>& args, bool localizeArgs) {
    int variation = -1;
    return Get(item, currentLanguage(), variation, args, localizeArgs);
}

bool Exists(const std::string& item) {
    const Table& t = table();
    auto it = t.find(currentLanguage());
    return it != t.end() && it->second.contains(item);
}

bool IsSplittable(const std::string& str) {
    return str.find('|') != std::string::npos;
}

// The result has at least one part, even for an empty string, so Get has something to choose from;
// "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& str) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = str.find('|', start);
        parts.push_back(str.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

std::string GetLanguageIso(const std::string& deviceLanguage) {
    const auto& info = languageInfo();
    auto it = info.find(deviceLanguage);
    return it != info.end() ? it->second : defaultLanguage;
}

const std::vector<std::string>& languages() {
    // Called for its effect: loading the table fills the list returned below.
    table();
    return state().languages;
}

const std::unordered_map<std::string, std::unordered_map<std::string, std::string>>& strings() {
    return table();
}

const std::vector<std::string>& allMissingStringsList() {
    return state().allMissingStringsList;
}

const std::string& allMissingStrings() {
    return state().allMissingStrings;
}

std::string Format(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}" and is not filled in.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = text.find('}', i + 1);
            // At least one and at most nine characters: the largest number, 999999999, fits even a
            // 32-bit unsigned long, so stoul cannot throw.
            if (close != std::string::npos && close > i + 1 && close - i - 1 <= 9) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k)
                    digits = digits && std::isdigit(static_cast<unsigned char>(text[k]));
                if (digits) {
                    size_t n = std::stoul(text.substr(i + 1, close - i - 1));
                    if (n < args.size()) {
                        out += args[n];
                        // Skips past the placeholder without scanning the inserted text, so braces
                        // inside an argument stay as they are. With the single argument "x", "{0}
                        // {1}" becomes "x {1}".
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

void ResetToDefaults() {
    // References handed out earlier by currentLanguage() or strings() are invalid after this.
    state() = State{};
    languageChange().RemoveAll();
    defaultLanguage = "en";
    path = "strings";
    textAssetName = "languages";
}

}  // namespace game::Localization
