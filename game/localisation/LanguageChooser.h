// The language chooser: a toggle per language (its object named by the language code, its
// label shown in that language), a label that always shows in the chosen language, and the
// panel that holds them.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/localisation/LocalizedText.h"

namespace game {

class UILanguageButton : public engine::Component {
    ENGINE_CLASS(UILanguageButton, engine::Component)
public:
    engine::Ref<engine::ui::Toggle> toggle;

    static void Reflect(engine::Reflector<UILanguageButton>& r);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventId toggleListener_ = 0;
};

class UICurrentLanguageText : public engine::Component {
    ENGINE_CLASS(UICurrentLanguageText, engine::Component)
public:
    engine::Ref<LocalizedText> localizedText;

    static void Reflect(engine::Reflector<UICurrentLanguageText>& r);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    engine::EventId languageListener_ = 0;
};

class UILanguagesPanel : public engine::Component {
    ENGINE_CLASS(UILanguagesPanel, engine::Component)
public:
    // Hides the panel (its close button calls it).
    void Close();
    static void Reflect(engine::Reflector<UILanguagesPanel>& r);
};

}  // namespace game
