/*
 * Registers the fields of a frame record for data loading and resolves its drawing through the
 * compound sprite; the pointer returned is borrowed from the sprite reference.
 */
#include "game/animation/SpriteAnimationFrame.h"

#include "engine/render/Sprite.h"
#include "game/audio/SoundDefinition.h"

namespace game {

void SpriteAnimationFrame::Reflect(engine::Reflector<SpriteAnimationFrame>& r) {
    r.Field("compoundSprite", &SpriteAnimationFrame::compoundSprite)
        .Field("events", &SpriteAnimationFrame::events)
        .Field("offset", &SpriteAnimationFrame::offset)
        .Field("sound", &SpriteAnimationFrame::sound);
}

const engine::Sprite* SpriteAnimationFrame::drawing() const {
    return compoundSprite ? compoundSprite->sprite.get() : nullptr;
}

}  // namespace game
