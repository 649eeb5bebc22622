#include "tools/bake/Wobble.h"

#include <stb_perlin.h>

#include <algorithm>

namespace bake {

namespace {
// Wavelengths in pixels: a slow sway of the whole line and a faster tremor on top of it.
constexpr double kSway = 40.0;
constexpr double kTremor = 13.0;
constexpr double kTremorShare = 0.35;
constexpr double kWeightWave = 25.0;
// Perlin values stay mostly within ±0.6; this scales the sum to about ±1.
constexpr double kNormalise = 1.6;
}  // namespace

Wobble::Wobble(uint32_t seed, int frame)
    : seedByte_(static_cast<int>(seed & 0xff)),
      // Frames sit far apart on the noise's third axis so that each boil frame is drawn anew;
      // the higher seed bits pick a further slice so that sources differ beyond 256 seeds.
      z_(0.37 + frame * 3.71 + static_cast<double>((seed >> 8) % 97) * 7.13) {}

float Wobble::Noise(double x, double y, double z) const {
    return stb_perlin_noise3_seed(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z), 0, 0, 0, seedByte_);
}

Point Wobble::Displace(Point p, double amplitude) const {
    if (amplitude <= 0) return p;
    auto field = [&](double zOffset) {
        return Noise(p.x / kSway, p.y / kSway, z_ + zOffset) +
               kTremorShare * Noise(p.x / kTremor, p.y / kTremor, z_ + zOffset + 31.3);
    };
    const double scale = amplitude * kNormalise / (1 + kTremorShare);
    return {p.x + field(0) * scale, p.y + field(57.1) * scale};
}

double Wobble::WeightFactor(Point p, double jitter) const {
    if (jitter <= 0) return 1;
    const double n =
        std::clamp(2.0 * Noise(p.x / kWeightWave, p.y / kWeightWave, z_ + 91.7), -1.0, 1.0);
    return 1 + jitter * n;
}

}  // namespace bake
