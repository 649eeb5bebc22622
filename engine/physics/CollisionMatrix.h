// Which layers collide with which (internal): 32 layers, all colliding unless data or code
// says otherwise. Read from the "physics" section of project.json.
#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class CollisionMatrix {
public:
    static constexpr int kLayers = 32;
    CollisionMatrix() { masks_.fill(0xffffffffu); }

    bool Collides(int a, int b) const {
        return a >= 0 && a < kLayers && b >= 0 && b < kLayers && ((masks_[a] >> b) & 1u);
    }
    void SetCollides(int a, int b, bool collide);
    // Reads "ignoreLayerCollisions" from the physics section; bad entries are logged as
    // errors naming the entry and skipped.
    void Load(const nlohmann::json& physicsSection);

private:
    std::array<uint32_t, kLayers> masks_;
};

}  // namespace engine
