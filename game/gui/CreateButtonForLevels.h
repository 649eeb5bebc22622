// Fills the level menu: one button per level, numbered from 1, each with its level's picture.
#pragma once
#include "engine/core/Component.h"
#include <vector>
#include "engine/data/Instantiate.h"
#include "engine/render/SpriteRef.h"

namespace game {

class CreateButtonForLevels : public engine::Component {
    ENGINE_CLASS(CreateButtonForLevels, engine::Component)
public:
    // The story's seven levels.
    static constexpr int kSceneCount = 7;

    engine::TemplateRef buttonTemplate;
    int sceneCount = kSceneCount;
    // The picture of each level, in level order, given to its button's image (a button
    // whose level has none keeps the template's picture).
    std::vector<engine::SpriteRef> levelPictures;

    static void Reflect(engine::Reflector<CreateButtonForLevels>& r);
    void Start() override;
};

}  // namespace game
