// A link button: asks first (a link leaves the game), then opens the address in the browser
// and, on desktop, quits. Only http and https addresses ever open.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gui/ConfirmDialog.h"

namespace game {

class OpenUrlButtonHandler : public engine::Component {
    ENGINE_CLASS(OpenUrlButtonHandler, engine::Component)
public:
    std::string url;
    std::string mainText;
    std::string smallText;
    bool mainTextLocalized = false;
    bool smallTextLocalized = false;
    engine::Ref<ConfirmDialog> target;

    void Open();
    static void Reflect(engine::Reflector<OpenUrlButtonHandler>& r);
};

}  // namespace game
