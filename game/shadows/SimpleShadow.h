// Keeps a shadow drawing (a sprite or any renderer on the same object) where the light of
// its sub-scene throws the shadow of one source point onto the floor, turned with the floor,
// and draws it only while the source is active. A figure's "Shadow" object carries one with
// the figure's animated body as source.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class ShadowSettings;
class ShadowTarget;

class SimpleShadow : public engine::Component {
    ENGINE_CLASS(SimpleShadow, engine::Component)
public:
    engine::Ref<engine::Transform> source;
    // Found from this object when left empty.
    engine::Ref<ShadowTarget> shadowTarget;
    // Lowers the floor for this shadow.
    float shadowZOffset = 0;

    engine::Vec3 shadowPoint;
    engine::Ref<ShadowSettings> shadowSettings;
    engine::Ref<engine::Renderer> shadowRenderer;

    static void Reflect(engine::Reflector<SimpleShadow>& r);
    void Awake() override;
    void LateUpdate() override;

private:
    bool reportedMissing_ = false;
};

}  // namespace game
