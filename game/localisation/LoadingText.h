// "Loading" with dots that fill in turn: four dots are always there, those not yet shown
// are transparent, so the text never shifts. Runs on real time (the game may be paused).
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class LoadingText : public engine::Component {
    ENGINE_CLASS(LoadingText, engine::Component)
public:
    engine::Ref<engine::ui::Text> text;
    float secondsPerFill = 1;
    int dotCount = 3;
    // Seconds before any text shows.
    float noLoadingTime = 0;
    double enableTime = 0;

    // The loading string `seconds` of real time after the activation.
    std::string LoadingString(double seconds) const;

    static void Reflect(engine::Reflector<LoadingText>& r);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateFont();
    void Show();
    engine::EventId languageListener_ = 0;
};

}  // namespace game
