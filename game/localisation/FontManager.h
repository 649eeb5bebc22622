// The font and size factor of each language: a default font for the scripts it covers, and
// overrides for the languages whose script it lacks (Japanese, Chinese). Reached through
// Game::fontManager().
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/text/Font.h"

namespace game {

struct LanguageFontOverride {
    ENGINE_STRUCT(LanguageFontOverride)
    std::vector<std::string> languages;
    engine::ui::FontRef font;
    float fontScale = 1;
    static void Reflect(engine::Reflector<LanguageFontOverride>& r);
};

class FontManager : public engine::Component {
    ENGINE_CLASS(FontManager, engine::Component)
public:
    engine::ui::FontRef defaultFont;
    std::vector<LanguageFontOverride> languageOverrides;

    static void Reflect(engine::Reflector<FontManager>& r);

    // The first override that lists `language` exactly, or null.
    const LanguageFontOverride* GetFontOverride(const std::string& language) const;
    engine::ui::FontRef GetFont(const std::string& language) const;
    float GetFontScale(const std::string& language) const;
};

// The font of a language through the game's font manager; the default font without one.
engine::ui::FontRef FontFor(const std::string& language);
float FontScaleFor(const std::string& language);
engine::ui::FontRef DefaultFont();

}  // namespace game
