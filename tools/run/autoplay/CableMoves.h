// Moving plugs as a player does: picked up by the box behind the prongs, lifted clear of
// the floor and the wall's foot, carried over the socket and let go just above it, where
// the magnet takes it the rest of the way. Shared by every sub-scene with cables.
#pragma once
#include <string>
#include "Player.h"
#include "engine/core/Vector.h"

namespace game {
class Plug;
}

namespace autoplay {

// Where a finger takes hold of a plug.
engine::Vec2 GripOf(game::Plug* plug);
// Plugs `plug` into `socket`, out of wherever it is (another socket, or this one: then it
// is pulled out and put back). Tries a few heights of letting go; true once plugged.
bool PlugInto(Player& p, game::Plug* plug, game::Plug* socket);
// Pulls `plug` out and sets it down at the world point `at`; true once unplugged.
bool PullOut(Player& p, game::Plug* plug, engine::Vec2 at);

}  // namespace autoplay
