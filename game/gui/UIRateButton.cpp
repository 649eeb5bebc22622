/*
 * Chooses a store address from the platform and, on Android, from the package name of the
 * installer, then applies the choice when the component is enabled. StoreUrl only decides and
 * changes nothing; OnEnable passes its answer to the link handler, the button and the label, and
 * skips whichever of them is absent.
 */
#include "game/gui/UIRateButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gui/OpenUrlButtonHandler.h"

namespace game {

ENGINE_REGISTER(UIRateButton)

void UIRateButton::Reflect(engine::Reflector<UIRateButton>& r) {
    r.Field("iOSStoreUrl", &UIRateButton::iOSStoreUrl)
        .Field("GooglePlayStoreUrl", &UIRateButton::GooglePlayStoreUrl)
        .Field("AmazonStoreUrl", &UIRateButton::AmazonStoreUrl)
        .Field("SteamStoreUrl", &UIRateButton::SteamStoreUrl);
}

std::optional<std::string> UIRateButton::StoreUrl() const {
    switch (engine::Platform::kind()) {
        case engine::PlatformKind::IPhonePlayer:
            return iOSStoreUrl;
        case engine::PlatformKind::Android: {
            std::string installer = engine::Platform::installerName();
            if (installer == "com.amazon.venezia") return AmazonStoreUrl;
            if (installer == "com.android.vending") return GooglePlayStoreUrl;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

void UIRateButton::OnEnable() {
    std::optional<std::string> url = StoreUrl();
    // Without a store the empty string replaces whatever address the handler held before.
    if (auto* handler = GetComponent<OpenUrlButtonHandler>()) handler->url = url.value_or("");
    // The test is whether a store applies, not whether its address has been filled in.
    if (auto* button = GetComponent<engine::ui::Button>()) button->SetEnabled(url.has_value());
    if (auto* label = GetComponentInChildren<engine::ui::Text>(true))
        label->SetEnabled(url.has_value());
}

}  // namespace game
