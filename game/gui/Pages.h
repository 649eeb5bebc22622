// Paged panels: one page shown at a time, with arrows that appear only where there is a
// page to go to.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class Pages : public engine::Component {
    ENGINE_CLASS(Pages, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> objs;
    engine::Ref<engine::ui::Button> leftButton;
    engine::Ref<engine::ui::Button> rightButton;
    int currentPageId = -1;

    void Next();
    void Previous();
    // Shows page `id`; an id outside the pages changes nothing.
    void SetPage(int id);

    static void Reflect(engine::Reflector<Pages>& r);
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::EventId leftListener_ = 0;
    engine::EventId rightListener_ = 0;
};

}  // namespace game
