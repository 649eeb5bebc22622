/*
 * Builds the inverse of the mask's world matrix in each LateUpdate and writes it into the property
 * block of each target renderer. Start has to resolve the property id first; the one block member
 * is reused as scratch space for all targets.
 */
#include "game/animation/SpriteMask.h"

#include "engine/core/Matrix4.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

namespace game {

ENGINE_REGISTER(SpriteMask)

void SpriteMask::Reflect(engine::Reflector<SpriteMask>& r) {
    r.Field("targetRenderers", &SpriteMask::targetRenderers)
        .Field("maskTexture", &SpriteMask::maskTexture);
}

void SpriteMask::Start() {
    maskTransformInverseId = engine::ShaderProperty::ToId("_MaskTransformInverse");
}

void SpriteMask::LateUpdate() {
    const engine::Transform* t = transform();
    // Computed once and shared by all targets. For an unrotated mask at x = 3 with scale 2, the
    // world point x = 5 maps to (5 - 3) / 2 = 1.
    const engine::Matrix4 inverse =
        engine::Matrix4::TRS(t->position(), t->rotation(), t->lossyScale()).Inverse();
    for (const engine::Ref<engine::Renderer>& target : targetRenderers) {
        engine::Renderer* r = target.get();
        if (!r) continue;
        // Read first: the renderer's other parameters stay as they are.
        r->GetPropertyBlock(block_);
        block_.SetMatrix(maskTransformInverseId, inverse);
        r->SetPropertyBlock(block_);
    }
}

}  // namespace game
