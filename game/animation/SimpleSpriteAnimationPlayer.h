// A plain flip-book: cycles an array of sprites on the sprite renderer or UI image of its
// object at a fixed rate of game time, without animation data. The ink drawings "boil" with
// it (each prop cycles its jittered frames), and the finger tips flick through their pages.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRef.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class SimpleSpriteAnimationPlayer : public engine::Component {
    ENGINE_CLASS(SimpleSpriteAnimationPlayer, engine::Component)
public:
    enum class Mode { Loop = 0, OnceAndClamp = 1 };

    // The pages; there must be at least one.
    std::vector<engine::SpriteRef> sprites;
    // Pages per second of game time.
    float fps = 30;
    // Found on the object on first use when not set.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::ui::Image> image;
    // The shown page, taken modulo the page count.
    int currentFrame = 0;
    double lastFrameTime = 0;
    Mode mode = Mode::Loop;
    bool playAtStart = true;
    bool isPlaying = false;

    static void Reflect(engine::Reflector<SimpleSpriteAnimationPlayer>& r);

    // The sprite shown: of the sprite renderer when there is one, else of the image.
    engine::SpriteRef currentSprite();
    // Shows it on the sprite renderer and on the image, whichever exist.
    void SetCurrentSprite(const engine::SpriteRef& sprite);
    // From the first page.
    void Play();

    void Start() override;
    void LateUpdate() override;

private:
    void FindParts();
    void ShowPage();
};

}  // namespace game

ENGINE_ENUM_NAMES(game::SimpleSpriteAnimationPlayer::Mode,
                  {game::SimpleSpriteAnimationPlayer::Mode::Loop, "Loop"},
                  {game::SimpleSpriteAnimationPlayer::Mode::OnceAndClamp, "OnceAndClamp"})
