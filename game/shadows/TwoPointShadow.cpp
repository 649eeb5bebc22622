/*
 * Lays a sprite between the shadows of two points by moving, turning and scaling a parent
 * transform. Start measures the sprite as drawn, its length and foreshortening, and puts the scale
 * transform above it; LateUpdate then scales by the ratio of the current values to those. With no
 * source2 the sprite is its own scale transform and is just moved. Light and floor are searched
 * for before the sprite changes parent, because both searches climb from this object.
 */
#include "game/shadows/TwoPointShadow.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"
#include "game/shadows/ShadowSettings.h"
#include "game/shadows/ShadowTarget.h"
#include "game/shadows/ShadowUtils.h"

namespace game {

namespace {
// Below this a length or a foreshortening counts as none: dividing by it would blow the
// sprite up to nothing useful.
constexpr float kShortestShadowStretch = 1e-5f;

// Degrees from the x axis; a zero vector gives 0.
float ShadowLineAngle(engine::Vec3 d) {
    return std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
}
}  // namespace

ENGINE_REGISTER(TwoPointShadow)

void TwoPointShadow::Reflect(engine::Reflector<TwoPointShadow>& r) {
    r.Field("source1", &TwoPointShadow::source1)
        .Field("source2", &TwoPointShadow::source2)
        .Field("target2", &TwoPointShadow::target2)
        .Field("shadowTarget", &TwoPointShadow::shadowTarget)
        .Field("zOffset", &TwoPointShadow::zOffset)
        // After everything that moves figures and props in its own late update.
        .ExecutionOrder(100);
}

// With a factor of 0.8, 0° gives 1, 90° gives 0.8 and 45° gives sqrt(0.5 + 0.32), about 0.91.
float TwoPointShadow::RadiusOnEllipse(float degrees, float distScaleFactor) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a) * distScaleFactor;
    return std::sqrt(c * c + s * s);
}

void TwoPointShadow::FindLight() {
    if (!shadowSettings) shadowSettings = ShadowUtils::FindShadowSettings(gameObject());
    if (!shadowTarget) shadowTarget = ShadowUtils::FindShadowTarget(gameObject());
}

void TwoPointShadow::Awake() {
    shadowRenderer = GetComponent<engine::Renderer>();
    FindLight();
}

void TwoPointShadow::Start() {
    // Without source1 no scale transform is set, so LateUpdate does no more than switch the
    // renderer off.
    if (!source1) return;
    FindLight();
    // The light's object holds the shadow from now on; the scene's first light when this
    // one has none (the sprite then still lies where its own light throws it).
    ShadowSettings* settings = shadowSettings.get();
    engine::Transform* holder = settings ? settings->transform() : nullptr;
    engine::Transform* own = transform();
    if (!source2) {
        scaleTransform = own;
        // The world pose is kept, so changing the parent does not move the sprite.
        own->SetParent(holder, true);
        return;
    }
    float angle = 0;
    if (engine::Transform* far = target2.get()) {
        const engine::Vec3 d = far->position() - own->position();
        angle = ShadowLineAngle(d);
        startLength = engine::Vec2(d.x, d.y).magnitude();
        // The sprite's width runs at right angles to its length, hence the 90° taken off: a shadow
        // along x has its width along the depth and is thinned the most.
        startRadiusOnEllipseNormalized =
            RadiusOnEllipse(angle - 90, settings ? settings->distScaleFactor : 1.0f);
        if (startLength < kShortestShadowStretch)
            engine::Log::Error(DebugName() +
                               ": target2 lies on the sprite's own position, so the sprite "
                               "cannot be stretched; it keeps its drawn length");
    }
    engine::GameObject* scale =
        engine::GameObject::Create(gameObject()->name + "-ScaleTransform", holder);
    // The transform is placed and turned before the sprite is attached. The drawn line then runs
    // along its local x axis, so scaling x changes the length and scaling y the width.
    scale->transform()->SetPositionAndRotation(own->position(), angle);
    own->SetParent(scale->transform(), true);
    scaleTransform = scale->transform();
}

void TwoPointShadow::LateUpdate() {
    engine::Transform* src1 = source1.get();
    // Visibility depends on source1 alone; a hidden source2 still sets the far end.
    if (engine::Renderer* r = shadowRenderer.get())
        r->SetEnabled(src1 && src1->gameObject()->activeInHierarchy());
    engine::Transform* scale = scaleTransform.get();
    if (!src1 || !scale) return;
    FindLight();
    ShadowSettings* settings = shadowSettings.get();
    ShadowTarget* target = shadowTarget.get();
    if (!settings || !target) {
        if (!reportedMissing_)
            engine::Log::Error(DebugName() + ": no " +
                               (settings ? "ShadowTarget" : "ShadowSettings") +
                               " found above it, so the shadow stays where it is");
        reportedMissing_ = true;
        return;
    }
    const engine::Vec3 depth{0, 0, zOffset};
    const engine::Vec3 p1 =
        ShadowUtils::GetProjectedPoint(src1->position(), *settings, *target, 0) + depth;
    scale->SetPosition(p1);
    engine::Transform* src2 = source2.get();
    // With no target2 there is no drawn length to compare with, so the near end is placed and the
    // rest stays.
    if (!src2 || !target2) return;
    const engine::Vec3 p2 =
        ShadowUtils::GetProjectedPoint(src2->position(), *settings, *target, 0) + depth;
    const engine::Vec3 d = p2 - p1;
    const float e = ShadowLineAngle(d);
    const float length = engine::Vec2(d.x, d.y).magnitude();
    const float thin = RadiusOnEllipse(e - 90, settings->distScaleFactor);
    scale->SetRotation(e);
    // A sprite drawn 2 long whose shadow is now 3 long gets x = 1.5. Drawn along x (0.8) and now
    // lying along the depth (1), it gets y = 1 / 0.8 = 1.25. A start value near zero leaves that
    // axis at 1.
    scale->SetLocalScale({startLength >= kShortestShadowStretch ? length / startLength : 1.0f,
                          startRadiusOnEllipseNormalized >= kShortestShadowStretch
                              ? thin / startRadiusOnEllipseNormalized
                              : 1.0f,
                          1});
}

void TwoPointShadow::OnDestroy() {
    engine::Transform* scale = scaleTransform.get();
    // The scale transform may be this object itself, or may already be going and taking the sprite
    // with it; neither is to be destroyed here.
    if (!scale || scale == transform() || scale->gameObject()->isDestroying()) return;
    engine::Destroy(scale->gameObject());
}

}  // namespace game
