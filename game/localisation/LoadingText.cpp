/*
 * Rebuilds the loading label every frame from the real time since the component was enabled. The
 * language listener lives only between OnEnable and OnDisable, so OnEnable also sets the font
 * afresh in case the language changed in the meantime.
 */
#include "game/localisation/LoadingText.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "game/localisation/FontManager.h"
#include "game/localisation/Localization.h"

namespace game {

ENGINE_REGISTER(LoadingText)

namespace {
constexpr const char* kTransparent = "<color=#ffffff00>";
}

void LoadingText::Reflect(engine::Reflector<LoadingText>& r) {
    r.Field("text", &LoadingText::text)
        .Field("secondsPerFill", &LoadingText::secondsPerFill)
        .Field("dotCount", &LoadingText::dotCount)
        .Field("noLoadingTime", &LoadingText::noLoadingTime);
}

void LoadingText::Awake() {
    if (!text) text = GetComponent<engine::ui::Text>();
    if (engine::ui::Text* label = text.get()) label->text = "";
}

void LoadingText::OnEnable() {
    UpdateFont();
    languageListener_ = Localization::OnLanguageChange().Add([this] { UpdateFont(); });
    enableTime = engine::Time::realtimeSinceStartup();
    Show();
}

void LoadingText::OnDisable() {
    Localization::OnLanguageChange().Remove(languageListener_);
}

void LoadingText::Update() {
    Show();
}

void LoadingText::UpdateFont() {
    if (engine::ui::Text* label = text.get())
        label->font = FontFor(Localization::currentLanguage());
}

void LoadingText::Show() {
    if (engine::ui::Text* label = text.get())
        label->text = LoadingString(engine::Time::realtimeSinceStartup() - enableTime);
}

std::string LoadingText::LoadingString(double seconds) const {
    double t = seconds - noLoadingTime;
    if (t < 0) return "";
    std::string s = Localization::Get("menu_loading");
    // The check on secondsPerFill also guards the division below.
    if (!Localization::Exists("menu_loading_dot") || secondsPerFill <= 0) return s;
    // With dotCount 3 and secondsPerFill 1, t = 0.6 gives phase 2.4 and shown 2: two visible dots,
    // then two transparent ones.
    double phase = std::fmod(t / secondsPerFill * (dotCount + 1), dotCount + 1);
    int shown = static_cast<int>(std::floor(phase));
    for (int i = 0; i <= dotCount; ++i) {
        // shown runs from 0 to dotCount, so the tag is opened exactly once and the closing tag
        // below has its partner.
        if (i == shown) s += kTransparent;
        s += Localization::Get("menu_loading_dot");
    }
    return s + "</color>";
}

}  // namespace game
