/*
 * Builds the level menu once, at Start, by copying a template button below this object and giving
 * each copy its level, picture and label.
 */
#include "game/gui/CreateButtonForLevels.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/Text.h"
#include "game/gui/LevelButton.h"

namespace game {

ENGINE_REGISTER(CreateButtonForLevels)

void CreateButtonForLevels::Reflect(engine::Reflector<CreateButtonForLevels>& r) {
    r.Field("buttonTemplate", &CreateButtonForLevels::buttonTemplate)
        .Field("levelPictures", &CreateButtonForLevels::levelPictures);
}

void CreateButtonForLevels::Start() {
    if (!buttonTemplate.isSet()) {
        engine::Log::Error("CreateButtonForLevels on '" + gameObject()->path() +
                           "': no buttonTemplate set");
        return;
    }
    // sceneId counts from 0 and the label from 1: with 7 levels the last button holds sceneId 6
    // and reads "7".
    for (int i = 0; i < sceneCount; ++i) {
        engine::GameObject* b = engine::Instantiate(buttonTemplate, transform());
        b->transform()->SetLocalScale({1, 1, 1});
        // Each copy is switched on here, so the template itself can be kept inactive.
        b->SetActive(true);
        if (auto* level = b->GetComponent<LevelButton>()) {
            level->sceneId = i;
            // A short list is allowed: with 5 pictures, levels 5 and 6 keep the template's image.
            if (i < static_cast<int>(levelPictures.size()) && levelPictures[i] && level->image)
                level->image->sprite = levelPictures[i];
        } else {
            // The copy stays in the menu and is still numbered below.
            engine::Log::Error("CreateButtonForLevels on '" + gameObject()->path() +
                               "': the button template has no LevelButton");
        }
        if (auto* label = b->GetComponentInChildren<engine::ui::Text>(true))
            label->text = std::to_string(i + 1);
    }
}

}  // namespace game
