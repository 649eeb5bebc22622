// A shadow sprite whose near end lies on the shadow of source1 and, with source2 and target2,
// whose far end lies on the shadow of source2: the sprite is turned along the shadow line,
// stretched by its length and thinned by the floor's foreshortening in its direction. The
// stretch is carried by a scale transform ("<name>-ScaleTransform") made under the light's
// object before the first frame, with the sprite as its child.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class ShadowSettings;
class ShadowTarget;

class TwoPointShadow : public engine::Component {
    ENGINE_CLASS(TwoPointShadow, engine::Component)
public:
    engine::Ref<engine::Transform> source1;
    // May be empty: then the sprite only follows source1's shadow.
    engine::Ref<engine::Transform> source2;
    // Where the sprite's far end lies as drawn, at the start; may be empty.
    engine::Ref<engine::Transform> target2;
    // Found from this object when left empty.
    engine::Ref<ShadowTarget> shadowTarget;
    // Added to the depth of both ends.
    float zOffset = 0;

    engine::Ref<engine::Transform> scaleTransform;
    float startLength = 1;
    float startRadiusOnEllipseNormalized = 1;
    engine::Ref<ShadowSettings> shadowSettings;
    engine::Ref<engine::Renderer> shadowRenderer;

    static void Reflect(engine::Reflector<TwoPointShadow>& r);

    // The floor's foreshortening of a line at `degrees` on the floor: 1 across the view,
    // distScaleFactor along the depth.
    static float RadiusOnEllipse(float degrees, float distScaleFactor);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // Takes its scale transform along: nothing else would ever remove it.
    void OnDestroy() override;

private:
    void FindLight();
    bool reportedMissing_ = false;
};

}  // namespace game
