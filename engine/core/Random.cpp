/*
 * Keeps one shared generator and turns its 32-bit outputs into floats, integers and points. Gen()
 * seeds it with 1 on first use, so the sequence is fixed even without InitState. Every draw
 * advances the same state, so adding or reordering calls changes later results.
 */
#include "engine/core/Random.h"

#include <cmath>
#include "engine/core/Mathf.h"

namespace engine::Random {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and the same everywhere.
struct Generator {
    uint32_t s[4];
    void Seed(uint64_t seed) {
        for (int i = 0; i < 2; ++i) {
            uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            z = z ^ (z >> 31);
            s[i * 2] = static_cast<uint32_t>(z);
            s[i * 2 + 1] = static_cast<uint32_t>(z >> 32);
        }
    }
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Generator& Gen() {
    static Generator g = [] {
        Generator x{};
        x.Seed(1);
        return x;
    }();
    return g;
}

}  // namespace

void InitState(uint64_t seed) { Gen().Seed(seed); }

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give exactly
// 1.
float value() { return static_cast<float>(Gen().Next() >> 8) / static_cast<float>(0xFFFFFF); }

int Range(int min, int max) {
    // Nothing is drawn here, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales the draw by multiply and shift: for Range(0, 10) a draw of 0x80000000 gives (2^31 *
    // 10) >> 32 = 5.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Gen().Next()) * span) >> 32));
}

float Range(float min, float max) { return min + (max - min) * value(); }

Vec2 insideUnitCircle() {
    float angle = value() * 2 * Mathf::PI;
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine::Random
