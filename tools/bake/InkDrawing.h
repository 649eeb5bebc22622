// Draws one boil frame of a drawing with cairo: black ink (and paper or colour fills) on a
// transparent canvas, every line wobbled and of slightly varying weight.
#pragma once
#include "tools/bake/Drawing.h"
#include "tools/bake/Image.h"

namespace bake {

Image DrawFrame(const Drawing& drawing, int frame);

}  // namespace bake
