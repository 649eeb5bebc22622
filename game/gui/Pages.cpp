/*
 * Shows one page of a list at a time. Next, Previous and OnEnable all go through SetPage, which
 * does the range check, so enabling the object again returns to the first page.
 */
#include "game/gui/Pages.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(Pages)

void Pages::Reflect(engine::Reflector<Pages>& r) {
    r.Field("objs", &Pages::objs)
        .Field("leftButton", &Pages::leftButton)
        .Field("rightButton", &Pages::rightButton)
        .Method("Next", &Pages::Next)
        .Method("Previous", &Pages::Previous)
        .Method("SetPage", &Pages::SetPage);
}

void Pages::Start() {
    // The listeners capture this, so OnDestroy must remove them by the stored ids; a click on a
    // surviving button would otherwise reach a destroyed object.
    if (auto* b = leftButton.get()) leftListener_ = b->onClick.AddListener([this] { Previous(); });
    if (auto* b = rightButton.get()) rightListener_ = b->onClick.AddListener([this] { Next(); });
}

void Pages::OnEnable() {
    SetPage(0);
}

void Pages::OnDestroy() {
    if (auto* b = leftButton.get()) b->onClick.RemoveListener(leftListener_);
    if (auto* b = rightButton.get()) b->onClick.RemoveListener(rightListener_);
}

void Pages::Next() {
    SetPage(currentPageId + 1);
}

void Pages::Previous() {
    SetPage(currentPageId - 1);
}

void Pages::SetPage(int id) {
    int count = static_cast<int>(objs.size());
    // Next on the last page stops here. With no pages count - 1 is -1, so no id passes.
    if (id < 0 || id > count - 1) return;
    currentPageId = id;
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* page = objs[i].get()) page->SetActive(i == id);
    // With three pages, page 0 has only the right arrow, page 1 both and page 2 only the left.
    if (auto* b = leftButton.get()) b->gameObject()->SetActive(id > 0);
    if (auto* b = rightButton.get()) b->gameObject()->SetActive(id < count - 1);
}

}  // namespace game
