// The seedable random source of the game. Same seed, same sequence, on every platform:
// the generator and the conversions to floats are our own, not the standard distributions.
#pragma once
#include <cstdint>
#include "engine/core/Vector.h"

namespace engine::Random {

void InitState(uint64_t seed);
// In [0, 1], both ends included.
float value();
// min inclusive, max exclusive; max <= min gives min.
int Range(int min, int max);
// Both ends included.
float Range(float min, float max);
// A point inside the circle of radius 1, uniformly distributed.
Vec2 insideUnitCircle();

}  // namespace engine::Random
