// Finding a cable's link by place: the props that pin or tie one link of a cable ask for
// the link nearest to them.
#pragma once
#include "engine/core/Vector.h"

namespace game {

class Cable;
class CableItem;

// The link whose position lies nearest `point` (squared 3D distance), walking the links in
// order so that of two at the same distance the one nearer the cable's start wins. Null for
// a cable without links.
CableItem* ClosestCableElement(const Cable& cable, engine::Vec3 point);

}  // namespace game
