// One frame of a SpriteAnimation: the drawing shown, the event names raised and the sound
// played each time it is shown, and how far the figure moves when the playhead leaves it.
// A plain record stored inside its animation's file.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "game/animation/CompoundSprite.h"

namespace game {

class SoundDefinition;

struct SpriteAnimationFrame {
    ENGINE_STRUCT(SpriteAnimationFrame)
    // None makes an empty frame: it shows nothing and moves nothing.
    engine::AssetRef<CompoundSprite> compoundSprite;
    // Raised in list order each time the frame is shown.
    std::vector<std::string> events;
    // Animation pixels (x right, y up, as drawn unmirrored), applied when the frame is left.
    engine::Vec2 offset;
    // Played each time the frame is shown.
    engine::AssetRef<SoundDefinition> sound;

    static void Reflect(engine::Reflector<SpriteAnimationFrame>& r);

    // The frame's drawing, or null when it has no compound sprite or that has no sprite.
    const engine::Sprite* drawing() const;
};

}  // namespace game
