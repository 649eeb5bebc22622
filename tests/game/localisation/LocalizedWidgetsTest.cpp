// Localised widgets: labels bound to ids with the language's font and size, their redraws,
// the loading text's dots, images per language and the language chooser.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/data/DataPaths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Game.h"
#include "game/localisation/FontManager.h"
#include "game/localisation/LanguageChooser.h"
#include "game/localisation/LoadingText.h"
#include "game/localisation/LocalizedImage.h"
#include "game/localisation/LocalizedText.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

namespace L = game::Localization;
using engine::GameObject;
using engine::ui::Text;

namespace {

// Builds labels, images and toggles in code, changes the current language and checks what they
// show. A small table with deliberate gaps and a FontManager with one override each for Japanese
// and German supply the data. Widgets that read their settings on start are assembled on inactive
// objects and then switched on, so the order of setup matters. Once they are running, a language
// change reaches them immediately, and most checks follow it without another step. Table and
// current language are process-wide, so the fixture resets them at both ends.
class LocalizedWidgetsTest : public EngineTest {
protected:
    LocalizedWidgetsTest() {
        L::ResetToDefaults();
        engine::DataPaths::SetRoots({dir.path()});
        // The gaps matter: `only_en` has no other language, and Japanese lacks both loading texts.
        dir.Write("text/strings.csv",
                  "key,en,de,ja\n"
                  "hello,Hello,Hallo,こんにちは\n"
                  "only_en,English only,,\n"
                  "menu_loading,Loading,Laden,\n"
                  "menu_loading_dot,.,.,\n"
                  "lang,English,Deutsch,日本語\n");
        dir.Write("text/languages", "English en\n");
        auto* fonts = GameObject::Create("Fonts")->AddComponent<game::FontManager>();
        fonts->defaultFont = engine::ui::Font::Default();
        // Read from a system path, so this font must be installed on the machine that runs the
        // tests.
        cjk = engine::ui::Font::Load("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
        game::LanguageFontOverride big;
        big.languages = {"ja"};
        big.font = cjk;
        big.fontScale = 1.25f;
        game::LanguageFontOverride small;
        small.languages = {"de"};
        small.font = fonts->defaultFont;
        small.fontScale = 0.75f;
        // English has no override and so keeps the default font and the designed size.
        fonts->languageOverrides = {big, small};
        GameObject::Create("Game")->AddComponent<game::Game>();
    }
    ~LocalizedWidgetsTest() override {
        L::ResetToDefaults();
        testsupport::UseBuildData();
    }
    // A label designed at size 30 showing `designed`, with a LocalizedText added after it.
    game::LocalizedText* Label(const std::string& designed, bool localized, const std::string& id) {
        GameObject* go = GameObject::Create("Label");
        // Stays inactive until text, size and id are set, so the label starts with its complete
        // setup.
        go->SetActive(false);
        auto* text = go->AddComponent<Text>();
        text->text = designed;
        text->fontSize = 30;
        auto* loc = go->AddComponent<game::LocalizedText>();
        if (localized) {
            loc->SetIsLocalized(true);
            loc->SetText(id);
        }
        go->SetActive(true);
        runtime.StepFrame();
        return loc;
    }
    Text* label(game::LocalizedText* l) { return l->textComponent.get(); }

    testsupport::TempDir dir;
    engine::ui::FontRef cjk;
};

TEST_F(LocalizedWidgetsTest, ALabelFollowsTheLanguageWithItsFontAndRoundedSize) {
    auto* hello = Label("", true, "hello");
    EXPECT_EQ(label(hello)->text, "Hello");
    EXPECT_EQ(label(hello)->fontSize, 30);
    L::SetCurrentLanguage("ja");
    EXPECT_EQ(label(hello)->text, "こんにちは");
    EXPECT_EQ(label(hello)->font, cjk);
    EXPECT_EQ(label(hello)->fontSize, 38) << "37.5 rounds to the even 38";
    // The scale applies to the designed 30, not to the 38 now shown: 30 * 0.75 = 22.5, while 38 *
    // 0.75 would give 28.5.
    L::SetCurrentLanguage("de");
    EXPECT_EQ(label(hello)->text, "Hallo");
    EXPECT_EQ(label(hello)->fontSize, 22) << "22.5 rounds to the even 22";

    // German is still current, but a label that is not localised takes neither its scale nor any
    // text.
    auto* plain = Label("As designed", false, "");
    EXPECT_EQ(label(plain)->text, "As designed");
    EXPECT_EQ(label(plain)->fontSize, 30);
    EXPECT_EQ(label(plain)->font, engine::ui::Font::Default());

    auto* english = Label("", true, "only_en");
    EXPECT_EQ(label(english)->text, "English only");
    EXPECT_EQ(label(english)->fontSize, 30) << "its text comes from English, so English's size";

    L::SetCurrentLanguage("ja");
    // A text made from the id is not Japanese, so it is drawn in the default font although
    // Japanese is current.
    auto* missing = Label("", true, "menu/never_written");
    EXPECT_EQ(label(missing)->text, "Never_written");
    EXPECT_EQ(label(missing)->font, engine::ui::Font::Default());
}

TEST_F(LocalizedWidgetsTest, TheSameIdRedrawsNothingWhileAVariationChoiceAlwaysRedraws) {
    auto* hello = Label("", true, "hello");
    // Writing to the Text directly leaves a mark that only a redraw wipes out, which shows whether
    // one took place.
    label(hello)->text = "changed behind its back";
    hello->SetText("hello");
    EXPECT_EQ(label(hello)->text, "changed behind its back");
    // Redraws even though neither the id nor the language has changed.
    hello->SetSelectedVariationId(-1);
    EXPECT_EQ(label(hello)->text, "Hello");
    hello->SetLanguage("de");
    EXPECT_EQ(label(hello)->text, "Hallo") << "a language of its own, whatever the current one";
    L::SetCurrentLanguage("ja");
    EXPECT_EQ(label(hello)->text, "Hallo");
}

TEST_F(LocalizedWidgetsTest, TheLoadingDotsFillInTurnAndAreLeftOutWithoutADotText) {
    GameObject* go = GameObject::Create("Loading");
    go->AddComponent<Text>();
    auto* loading = go->AddComponent<game::LoadingText>();
    // All four dots are in the string from the start; those not yet due are fully transparent, so
    // the line keeps its width while they fill in.
    EXPECT_EQ(loading->LoadingString(0.6), "Loading..<color=#ffffff00>..</color>");
    EXPECT_EQ(loading->LoadingString(0.1), "Loading<color=#ffffff00>....</color>");
    // At 0.6 the time is still below this limit, so not even the word is shown.
    loading->noLoadingTime = 1;
    EXPECT_EQ(loading->LoadingString(0.6), "");
    loading->noLoadingTime = 0;
    // Both cells are empty in Japanese: the word falls back to English, but the dots do not.
    L::SetCurrentLanguage("ja");
    EXPECT_EQ(loading->LoadingString(0.6), "Loading") << "Japanese has no dot text";
    // The component refreshes its label as time passes. It takes the current language's font even
    // though the word shown is English.
    runtime.StepSeconds(0.3f);
    EXPECT_EQ(go->GetComponent<Text>()->font, cjk) << "its font follows the language";
}

TEST_F(LocalizedWidgetsTest, AButtonShowsTheSpritesOfItsLanguageAndGoesBackToItsOwn) {
    GameObject* go = GameObject::Create("Title");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::ui::Image>();
    // Both sprites use the same texture but are separate objects, so comparing references tells
    // which one is shown.
    engine::SpriteRef own = engine::Sprite::FromTexture(engine::Texture::White(), 100);
    engine::SpriteRef german = engine::Sprite::FromTexture(engine::Texture::White(), 50);
    // Set before the object is activated, because this is the sprite the widget must return to
    // later.
    image->sprite = own;
    auto* button = go->AddComponent<engine::ui::Button>();
    button->targetGraphic = image;
    auto* localized = go->AddComponent<game::LocalizedImage>();
    // Only German has a set; English has none and must fall back to the button's own look.
    game::ImageSet set;
    set.language = "de";
    set.spriteNormal = german;
    set.spritePressed = german;
    localized->overrideImageSets = {set};
    go->SetActive(true);
    runtime.StepFrame();
    EXPECT_EQ(image->sprite, own);
    L::SetCurrentLanguage("de");
    EXPECT_EQ(image->sprite, german);
    EXPECT_EQ(button->spriteState.pressedSprite, german);
    // With no English set, the pressed sprite also returns to null, the value it had before,
    // rather than keeping the German one.
    L::SetCurrentLanguage("en");
    EXPECT_EQ(image->sprite, own);
    EXPECT_EQ(button->spriteState.pressedSprite, nullptr);
}

TEST_F(LocalizedWidgetsTest, ALanguageToggleSwitchesTheLanguageAndShowsItsNameInItsOwnLanguage) {
    GameObject* panel = GameObject::Create("Languages");
    panel->AddComponent<game::UILanguagesPanel>();
    // The test gives the button no language code other than this object name.
    GameObject* ja = GameObject::Create("ja", panel->transform());
    ja->SetActive(false);
    auto* toggle = ja->AddComponent<engine::ui::Toggle>();
    // Switching it off without notifying keeps the setup itself from changing the language.
    toggle->SetIsOnWithoutNotify(false);
    ja->AddComponent<game::UILanguageButton>();
    GameObject* name = GameObject::Create("Name", ja->transform());
    name->AddComponent<Text>();
    name->AddComponent<game::LocalizedText>()->SetIsLocalized(true);
    // Both labels use the same id, so any difference between them comes from the language each one
    // is given.
    name->GetComponent<game::LocalizedText>()->SetText("lang");
    GameObject* current = GameObject::Create("Current", panel->transform());
    current->AddComponent<Text>();
    auto* currentText = current->AddComponent<game::LocalizedText>();
    currentText->SetIsLocalized(true);
    currentText->SetText("lang");
    current->AddComponent<game::UICurrentLanguageText>();
    ja->SetActive(true);
    runtime.StepFrame();
    // English is still current: the button's label speaks the button's language, while the other
    // follows the current one.
    EXPECT_EQ(name->GetComponent<Text>()->text, "日本語");
    EXPECT_EQ(current->GetComponent<Text>()->text, "English");

    // Unlike the setup call above, this one notifies, and both the language and the
    // current-language label have changed before any further step.
    toggle->SetIsOn(true);
    EXPECT_EQ(L::currentLanguage(), "ja");
    EXPECT_EQ(current->GetComponent<Text>()->text, "日本語");
    panel->GetComponent<game::UILanguagesPanel>()->Close();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
