// Fills the level menu: one button per level, numbered from 1.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Instantiate.h"

namespace game {

class CreateButtonForLevels : public engine::Component {
    ENGINE_CLASS(CreateButtonForLevels, engine::Component)
public:
    // The story's seven levels.
    static constexpr int kSceneCount = 7;

    engine::TemplateRef buttonTemplate;
    int sceneCount = kSceneCount;

    static void Reflect(engine::Reflector<CreateButtonForLevels>& r);
    void Start() override;
};

}  // namespace game
