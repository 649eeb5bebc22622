// A button of the level menu: its level's picture (or the solved picture once the level
// is behind the player), a frame locked or unlocked, a blink on the level being played.
// Pressing the current level resumes it; any other level (or Shift + the current one)
// starts the story afresh there.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class LevelButton : public engine::Component {
    ENGINE_CLASS(LevelButton, engine::Component)
public:
    static constexpr float kBlinkScale = 0.965f;

    int sceneId = 0;
    engine::Ref<engine::ui::Image> image;
    engine::SpriteRef solvedImage;
    engine::Ref<engine::ui::Image> frame;
    engine::SpriteRef unlockedFrame;
    engine::SpriteRef lockedFrame;
    engine::Ref<engine::ui::Button> button;

    void OnButtonPress();

    static void Reflect(engine::Reflector<LevelButton>& r);
    void Start() override;
    void Update() override;
};

}  // namespace game
