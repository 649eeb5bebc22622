/*
 * Answers which font and size factor a language gets by scanning the overrides in list order, with
 * the default font and a factor of 1 when none matches. The free functions put the same questions
 * to the manager that Game holds and still answer when there is none.
 */
#include "game/localisation/FontManager.h"

#include <algorithm>
#include "engine/data/FieldTraits.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(FontManager)

void LanguageFontOverride::Reflect(engine::Reflector<LanguageFontOverride>& r) {
    r.Field("languages", &LanguageFontOverride::languages)
        .Field("font", &LanguageFontOverride::font)
        .Field("fontScale", &LanguageFontOverride::fontScale);
}

void FontManager::Reflect(engine::Reflector<FontManager>& r) {
    r.Field("defaultFont", &FontManager::defaultFont)
        .Field("languageOverrides", &FontManager::languageOverrides);
}

// The result points into languageOverrides, so it must not be kept across a change to that list.
const LanguageFontOverride* FontManager::GetFontOverride(const std::string& language) const {
    for (const auto& o : languageOverrides)
        if (std::find(o.languages.begin(), o.languages.end(), language) != o.languages.end())
            return &o;
    return nullptr;
}

engine::ui::FontRef FontManager::GetFont(const std::string& language) const {
    const LanguageFontOverride* o = GetFontOverride(language);
    // A matching override wins even if its font is unset; defaultFont does not step in then.
    return o ? o->font : defaultFont;
}

float FontManager::GetFontScale(const std::string& language) const {
    const LanguageFontOverride* o = GetFontOverride(language);
    return o ? o->fontScale : 1.0f;
}

engine::ui::FontRef FontFor(const std::string& language) {
    FontManager* fm = Game::fontManager();
    return fm ? fm->GetFont(language) : nullptr;
}

float FontScaleFor(const std::string& language) {
    FontManager* fm = Game::fontManager();
    return fm ? fm->GetFontScale(language) : 1.0f;
}

engine::ui::FontRef DefaultFont() {
    FontManager* fm = Game::fontManager();
    return fm ? fm->defaultFont : nullptr;
}

}  // namespace game
