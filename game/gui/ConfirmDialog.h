// The menu's confirmation box: a main and a small text, yes and no. The first request
// while it is open wins; Return answers yes and Escape no.
#pragma once
#include <functional>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localisation/LocalizedText.h"

namespace game {

class ConfirmDialog : public engine::Component {
    ENGINE_CLASS(ConfirmDialog, engine::Component)
public:
    engine::Ref<LocalizedText> mainText;
    engine::Ref<LocalizedText> smallText;
    std::function<void()> confirmHandler;
    std::function<void()> cancelHandler;

    bool isDialogActive() const;
    void OpenDialog(const std::string& mainTextStr, bool mainTextLocalized,
                    const std::string& smallTextStr, bool smallTextLocalized,
                    std::function<void()> confirm, std::function<void()> cancel);
    void Yes();
    void No();

    static void Reflect(engine::Reflector<ConfirmDialog>& r);
    void Update() override;
};

}  // namespace game
