// The camera rig the whole game is seen through. It sizes the orthographic view from the
// screen's physical size and three per-sub-scene factors, follows a target (jumping, or
// gliding over a second from the old aim), shakes its child camera, and switches the whole
// picture to inverted colours. Sub-scenes write and read back its settings.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/data/Curve.h"
#include "engine/render/Camera.h"

namespace game {

class ConstrainAspect;

class MainCamera : public engine::Component {
    ENGINE_CLASS(MainCamera, engine::Component)
public:
    static constexpr float kSmoothTargetChangeTime = 1;
    static constexpr float kDefaultShakeStrength = 0.2f;

    // The rendering camera: on the rig's object or else the first among its children.
    engine::Ref<engine::Camera> cam;
    // The ConstrainAspect beside cam; may be absent.
    engine::Ref<ConstrainAspect> constrainer;
    // Strength over the course of a shake; other shakes borrow it.
    engine::Curve shakeStrengthCurve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    // Raised after the inversion changed, with the new value.
    engine::Event<bool> OnInverted;
    // Progress 0..1 of a smooth change of target; 1 when none runs.
    float smoothTargetChangeLerp = 1;
    // Where the camera was headed when the smooth change began.
    engine::Vec3 oldFollowTargetPos;
    // What the camera follows. Writing it directly neither jumps nor glides.
    engine::Ref<engine::Transform> followTarget;

    // The live main camera rig, or null.
    static MainCamera* instance();

    static void Reflect(engine::Reflector<MainCamera>& r);

    // Each write recomputes the view's size.
    float maxScale() const { return maxScale_; }
    void SetMaxScale(float value);
    float scaleMultiplier() const { return scaleMultiplier_; }
    void SetScaleMultiplier(float value);
    float sceneScale() const { return sceneScale_; }
    void SetSceneScale(float value);
    void RefreshSize();

    // Static, so it can be read without a camera.
    static bool isInverted() { return isInverted_; }
    void SetIsInverted(bool inverted);
    void Invert();

    void SetFollowTarget(engine::Transform* target);
    void SetFollowTargetSmooth(engine::Transform* target);
    engine::Vec3 GetFollowTargetPos() const;
    engine::Vec3 GetFollowTargetPosWithoutOffset() const;

    void Shake(float strength = kDefaultShakeStrength);

    // Back to the neutral state of a sub-scene; sceneScale stays.
    void ResetCamera();
    // To x = 0, y = 0, keeping the depth.
    void ResetPosition();

    // (2·h·a, 2·h) and (h·a, h) with h the orthographic size and a the aspect.
    engine::Vec2 worldSize() const;
    engine::Vec2 worldExtents() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateInvertVisual();
    void Follow();

    float maxScale_ = 1;
    float scaleMultiplier_ = 1;
    float sceneScale_ = 1;
    engine::EventId resolutionListener_ = 0;
    engine::EventId sceneLoadedListener_ = 0;
    engine::EventId lateTickListener_ = 0;

    static inline bool isInverted_ = false;
    static inline engine::Ref<MainCamera> instance_;
};

}  // namespace game
