// Cursor pictures from sprites: the system cursor takes RGBA pixels, the game's drawings
// live on atlas pages. A sprite becomes its untrimmed picture, so a hotspot measured on the
// drawing's canvas stays where it was drawn.
#pragma once
#include <memory>
#include "engine/input/Cursor.h"
#include "engine/render/SpriteRef.h"

namespace game {

// The sprite's whole canvas as straight RGBA, rows from the top; made once per sprite and
// kept for the run. Null for a null sprite.
std::shared_ptr<const engine::CursorImage> CursorImageOf(const engine::SpriteRef& sprite);

}  // namespace game
