// "Rate this game": links to the store the game was installed from, and is switched off
// where there is none (desktop, the web, other installers).
#pragma once
#include <optional>
#include <string>
#include "engine/core/Component.h"

namespace game {

class UIRateButton : public engine::Component {
    ENGINE_CLASS(UIRateButton, engine::Component)
public:
    std::string iOSStoreUrl;
    std::string GooglePlayStoreUrl;
    std::string AmazonStoreUrl;
    std::string SteamStoreUrl;  // kept for the data; no installer leads to it

    // The store address for this platform and installer; none where no store installed it.
    std::optional<std::string> StoreUrl() const;

    static void Reflect(engine::Reflector<UIRateButton>& r);
    void OnEnable() override;
};

}  // namespace game
