/*
 * Cuts a locale down to its lower-case language code and looks up the English name in a fixed
 * table. Chinese is settled before the table, because its name depends on the region or script as
 * well as the code.
 */
#include "engine/platform/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {
// ISO 639-1 codes (and the old codes some systems still report) to the names the game's
// "languages" resource uses.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hi", "Hindi"},         {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"no", "Norwegian"},     {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

std::string LanguageNameOfLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro" -> language "pt", rest "br.utf-8@euro"
    std::string lower = Lower(locale);
    // With no separator cut is npos, and substr then takes the whole text, so "en" works as it is.
    size_t cut = lower.find_first_of("_-.@");
    std::string language = lower.substr(0, cut);
    // The npos case needs its own branch: npos + 1 wraps to 0 and would make rest the whole
    // locale.
    std::string rest = cut == std::string::npos ? "" : lower.substr(cut + 1);

    // Only the start of rest is compared, so trailing parts do not matter: "zh_TW.UTF-8" leaves
    // "tw.utf-8" and "zh-Hant-HK" leaves "hant-hk", both Traditional. A bare "zh" is Simplified.
    if (language == "zh") {
        // Traditional script where the region or script says so; Simplified otherwise.
        bool traditional = rest.starts_with("tw") || rest.starts_with("hk") ||
                           rest.starts_with("mo") || rest.starts_with("hant");
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    // The whole code must match, so "fil" is not taken for "fi" and ends as Unknown.
    for (auto& [code, name] : kNames)
        if (language == code) return std::string(name);
    return "Unknown";
}

}  // namespace engine
