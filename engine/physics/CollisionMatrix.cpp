/*
 * Keeps one 32-bit mask per layer, in which bit b of masks_[a] says whether layers a and b
 * collide. Load turns pairs of layer names into indices through ProjectSettings and clears their
 * bits with SetCollides. It only clears bits, so pairs the list doesn't name keep the state they
 * had.
 */
#include "engine/physics/CollisionMatrix.h"

#include <nlohmann/json.hpp>
#include <string>
#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

// Writes both halves so that Collides(a, b) and Collides(b, a) agree: SetCollides(3, 5, false)
// clears bit 5 of masks_[3] and bit 3 of masks_[5].
void CollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

void CollisionMatrix::Load(const nlohmann::json& section) {
    if (!section.is_object() || !section.contains("ignoreLayerCollisions")) return;
    const auto& list = section["ignoreLayerCollisions"];
    const std::string where = "project.json: physics.ignoreLayerCollisions";
    if (!list.is_array()) {
        Log::Error(where + ": expected a list of layer-name pairs like [[\"A\", \"B\"]], got " +
                   list.dump());
        return;
    }
    const ProjectSettings& settings = ProjectSettings::Get();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
            !entry[1].is_string()) {
            Log::Error(at + ": expected two layer names, got " + entry.dump());
            continue;
        }
        int layers[2];
        bool ok = true;
        // Looks up both names even when the first one fails, so a single load reports both.
        for (int k = 0; k < 2; ++k) {
            std::string name = entry[k].get<std::string>();
            layers[k] = settings.LayerFromName(name);
            if (layers[k] < 0 || layers[k] >= kLayers) {
                Log::Error(at + ": no layer named '" + name + "' in \"layers\"");
                ok = false;
            }
        }
        if (ok) SetCollides(layers[0], layers[1], false);
    }
}

}  // namespace engine
