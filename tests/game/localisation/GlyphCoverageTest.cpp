// Every text of the shipped string table, drawn with the font the game picks for its
// language (the game template's FontManager), has a glyph for every character, and all of
// them from that font or the fallbacks the data gives it: no language shows boxes or a stray fallback letter.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/Unicode.h"
#include "game/core/Game.h"
#include "game/localisation/FontManager.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

namespace L = game::Localization;

TEST(GlyphCoverage, EveryShippedTextHasEveryGlyphInTheFontOfItsLanguage) {
    L::ResetToDefaults();
    engine::Runtime runtime;
    engine::LogCapture log;
    testsupport::UseBuildData();
    engine::GameObject* game =
        engine::Instantiate(engine::TemplateRef("templates/game.json"), nullptr);
    ASSERT_NE(game, nullptr);
    game::FontManager* fonts = game::Game::fontManager();
    ASSERT_NE(fonts, nullptr) << "the game template carries the font manager";
    ASSERT_FALSE(L::languages().empty());
    int checked = 0;
    for (const std::string& language : L::languages()) {
        engine::ui::TextSettings settings;
        settings.font = fonts->GetFont(language);
        ASSERT_NE(settings.font, nullptr) << language;
        settings.fontSize = 24;
        settings.wrap = false;
        for (const auto& [id, text] : L::strings().at(language)) {
            engine::ui::TextBitmap bitmap =
                engine::ui::TextGenerator::Generate(text, engine::Color{1, 1, 1, 1}, settings, {2000, 200});
            EXPECT_EQ(bitmap.missingGlyphs, 0) << language << " " << id << ": " << text;
            // The language's own files draw it all (its font and the fallbacks the data
            // gives it), so no letter drops out of the look into the engine's last resort.
            int ownFaces = 1 + static_cast<int>(settings.font->fallbacks().size());
            for (char32_t c : engine::ui::unicode::DecodeUtf8(text)) {
                if (engine::ui::unicode::IsSpace(c)) continue;
                int face = settings.font->FaceFor(c);
                EXPECT_TRUE(face >= 0 && face < ownFaces)
                    << language << " " << id << ": U+" << std::hex << static_cast<uint32_t>(c)
                    << std::dec << " is not in " << settings.font->path() << " or its fallbacks";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    L::ResetToDefaults();
}
