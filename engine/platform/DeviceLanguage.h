// Turns a locale as platforms report it ("de_DE", "pt-BR", "zh_TW", "en") into the English
// name of its language that the game's language list is keyed by ("German").
#pragma once
#include <string>
#include <string_view>

namespace engine {

// "Unknown" for a language without a name here (and for "C", "POSIX", "").
std::string LanguageNameOfLocale(std::string_view locale);

}  // namespace engine
