// Every user-visible text of the game: one table with a column per language, read from the
// text resource "strings" on first use. Lookups fall back to English, texts may carry
// variations ("a|b|c") and composite-format arguments ({0}), and a missing id shows a
// readable text made from the id itself and is reported once. The language is the player's
// stored choice, else the device's language mapped through the resource "languages".
#pragma once
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/core/Event.h"

namespace game::Localization {

// The language used when the asked language or string is missing (writable).
extern std::string defaultLanguage;
// Resource names of the string table and of the device-language list.
extern std::string path;
extern std::string textAssetName;

// The chosen language code: read from the preference "language" on first use, else the
// device's language. Setting it persists the choice and raises OnLanguageChange, unless it
// already has that value.
const std::string& currentLanguage();
void SetCurrentLanguage(const std::string& value);
engine::Event<>& OnLanguageChange();

// The text of `item` in the current language, a random variation on each call.
std::string Get(const std::string& item, const std::vector<std::string>& args = {},
                bool localizeArgs = true);
// The text of `item` in `lang`. `variationId` picks the variation (-1: random) and is set
// to the one used (-1 when the text has none).
std::string Get(const std::string& item, const std::string& lang, int& variationId,
                const std::vector<std::string>& args = {}, bool localizeArgs = true);
// The text with its arguments filled in and every variation still joined by "|".
std::string GetRaw(const std::string& item, const std::optional<std::string>& lang,
                   const std::vector<std::string>& args = {}, bool localizeArgs = true);
// The current language's own table holds `item` (no fall-back).
bool Exists(const std::string& item);
// The language `item` would be taken from: `lang`, else the default language, else none.
std::optional<std::string> GetActualItemLanguage(const std::string& item, const std::string& lang);

bool IsSplittable(const std::string& str);
// The parts between the "|" characters, empty parts kept.
std::vector<std::string> Split(const std::string& str);

// The language code of a device language ("English" -> "en"); the default when unlisted.
std::string GetLanguageIso(const std::string& deviceLanguage);

// The languages of the table, in the order of its columns.
const std::vector<std::string>& languages();
// The parsed table: language code -> (string id -> text).
const std::unordered_map<std::string, std::unordered_map<std::string, std::string>>& strings();

// Ids already reported missing, and all of them each followed by a line feed.
const std::vector<std::string>& allMissingStringsList();
const std::string& allMissingStrings();

// Fills {0}, {1}… with `args`; "{{" and "}}" stand for single braces. A placeholder without
// its argument, or one that is not a number, is left as written.
std::string Format(const std::string& text, const std::vector<std::string>& args);

// Back to the start-up state: nothing loaded, no language chosen, no subscribers (tests).
void ResetToDefaults();

}  // namespace game::Localization
