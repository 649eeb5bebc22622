/*
 * Asks one yes-or-no question at a time and calls the handler that belongs to the answer.
 * OpenDialog shows the object and stores both handlers; Yes and No, reached from the buttons or
 * from the keys in Update, hide it and use them up. Being active in the hierarchy is the only
 * record of being open.
 */
#include "game/gui/ConfirmDialog.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"

namespace game {

ENGINE_REGISTER(ConfirmDialog)

void ConfirmDialog::Reflect(engine::Reflector<ConfirmDialog>& r) {
    r.Field("mainText", &ConfirmDialog::mainText)
        .Field("smallText", &ConfirmDialog::smallText)
        .Method("Yes", &ConfirmDialog::Yes)
        .Method("No", &ConfirmDialog::No);
}

bool ConfirmDialog::isDialogActive() const {
    return gameObject()->activeInHierarchy();
}

void ConfirmDialog::OpenDialog(const std::string& mainTextStr, bool mainTextLocalized,
                               const std::string& smallTextStr, bool smallTextLocalized,
                               std::function<void()> confirm, std::function<void()> cancel) {
    // A request turned away here is dropped whole: neither of its handlers is ever called.
    if (isDialogActive()) return;
    gameObject()->SetActive(true);
    // Emptied first, so the localized flag is not switched while the previous question's text is
    // still in the label.
    for (LocalizedText* label : {mainText.get(), smallText.get()})
        if (label) label->SetText("");
    if (LocalizedText* m = mainText.get()) {
        m->SetIsLocalized(mainTextLocalized);
        m->SetText(mainTextStr);
    }
    if (LocalizedText* s = smallText.get()) {
        s->SetIsLocalized(smallTextLocalized);
        s->SetText(smallTextStr);
    }
    confirmHandler = std::move(confirm);
    cancelHandler = std::move(cancel);
}

void ConfirmDialog::Yes() {
    // Hidden before the handler runs, or an OpenDialog call from inside it would be turned away as
    // already open.
    gameObject()->SetActive(false);
    // Taken out first: the handler may open the box again with new handlers.
    std::function<void()> handler = std::move(confirmHandler);
    // A moved-from std::function has no specified content, so it is cleared explicitly.
    confirmHandler = nullptr;
    cancelHandler = nullptr;
    if (handler) handler();
}

void ConfirmDialog::No() {
    gameObject()->SetActive(false);
    std::function<void()> handler = std::move(cancelHandler);
    confirmHandler = nullptr;
    cancelHandler = nullptr;
    if (handler) handler();
}

void ConfirmDialog::Update() {
    // Should both keys go down in one frame, Return wins.
    if (engine::Input::GetKeyDown(engine::Key::Return))
        Yes();
    else if (engine::Input::GetKeyDown(engine::Key::Escape))
        No();
}

}  // namespace game
