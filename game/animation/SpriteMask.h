// Feeds its own transform, inverted, to a set of renderers every frame as the material
// parameter "_MaskTransformInverse"; their mask shader maps world points into the mask's
// space with it, so the mask object's position, rotation and scale are the window.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Renderer;
}

namespace game {

class SpriteMask : public engine::Component {
    ENGINE_CLASS(SpriteMask, engine::Component)
public:
    std::vector<engine::Ref<engine::Renderer>> targetRenderers;
    // The mask picture's path; the masked materials carry their own, nothing here reads it.
    std::string maskTexture;
    int maskTransformInverseId = 0;

    static void Reflect(engine::Reflector<SpriteMask>& r);
    void Start() override;
    void LateUpdate() override;

private:
    engine::MaterialPropertyBlock block_;
};

}  // namespace game
