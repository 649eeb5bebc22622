/*
 * Turns pages by comparing game time with the time of the last turn. Play resets the page, the
 * time mark and the running flag together; LateUpdate then moves the mark on by one page length at
 * a time and shows each page it passes. Pages reach the screen through SetCurrentSprite, which
 * looks for a target on the object when none is set.
 */
#include "game/animation/SimpleSpriteAnimationPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/FrameTime.h"

namespace game {

ENGINE_REGISTER(SimpleSpriteAnimationPlayer)

void SimpleSpriteAnimationPlayer::Reflect(engine::Reflector<SimpleSpriteAnimationPlayer>& r) {
    r.Field("sprites", &SimpleSpriteAnimationPlayer::sprites)
        .Field("fps", &SimpleSpriteAnimationPlayer::fps)
        .Field("spriteRenderer", &SimpleSpriteAnimationPlayer::spriteRenderer)
        .Field("image", &SimpleSpriteAnimationPlayer::image)
        .Field("mode", &SimpleSpriteAnimationPlayer::mode)
        .Field("playAtStart", &SimpleSpriteAnimationPlayer::playAtStart)
        .Method("Play", &SimpleSpriteAnimationPlayer::Play);
}

void SimpleSpriteAnimationPlayer::FindParts() {
    // One target already set ends the search, so an image on the object stays untouched when only
    // the sprite renderer was assigned.
    if (spriteRenderer || image) return;
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    image = GetComponent<engine::ui::Image>();
}

engine::SpriteRef SimpleSpriteAnimationPlayer::currentSprite() {
    FindParts();
    if (engine::SpriteRenderer* r = spriteRenderer.get()) return r->sprite;
    if (engine::ui::Image* i = image.get()) return i->sprite;
    return nullptr;
}

void SimpleSpriteAnimationPlayer::SetCurrentSprite(const engine::SpriteRef& sprite) {
    FindParts();
    if (engine::SpriteRenderer* r = spriteRenderer.get()) r->sprite = sprite;
    if (engine::ui::Image* i = image.get()) i->sprite = sprite;
}

void SimpleSpriteAnimationPlayer::ShowPage() {
    if (sprites.empty()) return;
    int n = static_cast<int>(sprites.size());
    // The second modulo keeps a negative currentFrame in range: with 4 pages, -1 gives (-1 + 4) %
    // 4 = 3.
    SetCurrentSprite(sprites[((currentFrame % n) + n) % n]);
}

void SimpleSpriteAnimationPlayer::Play() {
    currentFrame = 0;
    isPlaying = true;
    lastFrameTime = FrameTime();
    ShowPage();
}

void SimpleSpriteAnimationPlayer::Start() {
    if (playAtStart) Play();
}

void SimpleSpriteAnimationPlayer::LateUpdate() {
    if (!isPlaying || sprites.empty() || fps <= 0) return;
    const double step = 1.0 / fps;
    const int last = static_cast<int>(sprites.size()) - 1;
    // Catches up page by page after a slow frame; a clamped book stops on its last page.
    while (FrameTime() - lastFrameTime > step) {
        if (mode == Mode::OnceAndClamp && currentFrame >= last) break;
        ++currentFrame;
        // Adding the step keeps the remainder: at 10 fps, 0.35 s turns three pages and carries
        // 0.05 s over.
        lastFrameTime += step;
        ShowPage();
    }
}

}  // namespace game
