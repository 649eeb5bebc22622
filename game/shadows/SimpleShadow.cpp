#include "game/shadows/SimpleShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"
#include "game/shadows/ShadowSettings.h"
#include "game/shadows/ShadowTarget.h"
#include "game/shadows/ShadowUtils.h"

namespace game {

ENGINE_REGISTER(SimpleShadow)

void SimpleShadow::Reflect(engine::Reflector<SimpleShadow>& r) {
    r.Field("source", &SimpleShadow::source)
        .Field("shadowTarget", &SimpleShadow::shadowTarget)
        .Field("shadowZOffset", &SimpleShadow::shadowZOffset)
        // After everything that moves figures and props in its own late update.
        .ExecutionOrder(100);
}

void SimpleShadow::Awake() {
    shadowRenderer = GetComponent<engine::Renderer>();
}

void SimpleShadow::LateUpdate() {
    engine::Transform* src = source.get();
    if (!src) return;
    const bool shown = src->gameObject()->activeInHierarchy();
    if (engine::Renderer* r = shadowRenderer.get()) r->SetEnabled(shown);
    // A hidden source leaves its shadow where it was last seen.
    if (!shown) return;
    if (!shadowSettings) shadowSettings = ShadowUtils::FindShadowSettings(gameObject());
    if (!shadowTarget) shadowTarget = ShadowUtils::FindShadowTarget(gameObject());
    ShadowSettings* settings = shadowSettings.get();
    ShadowTarget* target = shadowTarget.get();
    if (!settings || !target) {
        // Only broken scene data gets here: say so once and leave the drawing where it is.
        if (!reportedMissing_)
            engine::Log::Error(DebugName() + ": no " +
                               (settings ? "ShadowTarget" : "ShadowSettings") +
                               " found above it, so the shadow stays where it is");
        reportedMissing_ = true;
        return;
    }
    shadowPoint =
        ShadowUtils::GetProjectedPoint(src->position(), *settings, *target, shadowZOffset);
    transform()->SetPositionAndRotation(shadowPoint, target->transform()->rotation());
}

}  // namespace game
