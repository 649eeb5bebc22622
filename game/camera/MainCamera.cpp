/*
 * Moves the rig after its target, sizes the child camera's view and drives the global inversion.
 * The position is recomputed from the target and the glide progress on each Follow, which runs
 * after the frame tick and again in LateUpdate; the tween only advances the progress. The view
 * size is recomputed whenever one of its factors or the resolution changes. Awake must find the
 * camera before ResetCamera runs, because the setters called there write to it.
 */
#include "game/camera/MainCamera.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "game/camera/ConstrainAspect.h"
#include "game/camera/ICameraFollowOffset.h"
#include "game/camera/ScreenManager.h"
#include "game/core/FrameTickManager.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(MainCamera)

void MainCamera::Reflect(engine::Reflector<MainCamera>& r) {
    // Late in the frame after everything else, so targets have moved before it follows.
    r.Field("shakeStrengthCurve", &MainCamera::shakeStrengthCurve)
        .Field("sceneScale", &MainCamera::sceneScale_)
        .Method("Invert", &MainCamera::Invert)
        .Method("SetIsInverted", &MainCamera::SetIsInverted)
        .MethodFn<float>("Shake", [](MainCamera& c, float strength) { c.Shake(strength); })
        .Method("ResetCamera", &MainCamera::ResetCamera)
        .Method("ResetPosition", &MainCamera::ResetPosition)
        .Method("SetFollowTarget", &MainCamera::SetFollowTarget)
        .Method("SetFollowTargetSmooth", &MainCamera::SetFollowTargetSmooth)
        .Method("SetMaxScale", &MainCamera::SetMaxScale)
        .Method("SetScaleMultiplier", &MainCamera::SetScaleMultiplier)
        .Method("SetSceneScale", &MainCamera::SetSceneScale)
        .ExecutionOrder(1000);
}

MainCamera* MainCamera::instance() {
    return instance_.get();
}

void MainCamera::Awake() {
    instance_ = this;
    cam = GetComponentInChildren<engine::Camera>(true);
    if (engine::Camera* c = cam.get()) {
        // The rig's camera is the one screen metrics and conversions measure.
        c->isMain = true;
        constrainer = c->GetComponent<ConstrainAspect>();
    }
    ResetCamera();
}

// Sizes the view again although Awake already did: ConstrainAspect starts earlier by its execution
// order and may have cut the viewport that the size depends on.
void MainCamera::Start() {
    RefreshSize();
    resolutionListener_ = ScreenManager::OnResolutionChanged().Add([this] { RefreshSize(); });
    // Each loaded scene begins without a target and with neutral factors, whatever the previous
    // one left.
    sceneLoadedListener_ =
        engine::SceneManager::OnSceneLoaded().Add([this](engine::Scene*) { ResetCamera(); });
}

void MainCamera::OnEnable() {
    // Figures move on the frame tick: the view lands on them right after the tick too, so
    // late-tick readers (and ticks raised outside the frame loop) see where the camera is.
    lateTickListener_ = FrameTickManager::OnLateFrameTick().Add([this] { Follow(); });
}

void MainCamera::OnDisable() {
    FrameTickManager::OnLateFrameTick().Remove(lateTickListener_);
    lateTickListener_ = 0;
}

void MainCamera::OnDestroy() {
    // The shader value is global and would outlast the rig, leaving later pictures inverted.
    engine::Shader::SetGlobalFloat(engine::ShaderNames::kInvert, 0);
    ScreenManager::OnResolutionChanged().Remove(resolutionListener_);
    engine::SceneManager::OnSceneLoaded().Remove(sceneLoadedListener_);
    // A newer rig may have registered itself already; its entry must survive the end of this one.
    if (instance_.get() == this) instance_ = nullptr;
}

void MainCamera::LateUpdate() {
    Follow();
}

// Without a target this writes back the rig's own position, so the camera stays put.
void MainCamera::Follow() {
    transform()->SetPosition(GetFollowTargetPos());
}

void MainCamera::SetMaxScale(float value) {
    maxScale_ = value;
    RefreshSize();
}

void MainCamera::SetScaleMultiplier(float value) {
    scaleMultiplier_ = value;
    RefreshSize();
}

void MainCamera::SetSceneScale(float value) {
    sceneScale_ = value;
    RefreshSize();
}

// A larger sceneScale shows more of the world, a larger scaleMultiplier less. The device scale is
// capped by maxScale: device scale 0.5 under a cap of 1, with scene scale 2 and multiplier 1,
// gives 2 × (1 / 0.5) / 1 = 4. The capped scale and the multiplier are divisors and must not be 0.
void MainCamera::RefreshSize() {
    engine::Camera* c = cam.get();
    if (!c) return;
    float deviceScale = ScreenManager::IsSmallScreen() ? ScreenManager::smallScreenScale()
                                                       : ScreenManager::bigScreenScale();
    float scale = std::min(deviceScale, maxScale_);
    c->orthographicSize = sceneScale_ * (1 / scale) / scaleMultiplier_;
}

void MainCamera::SetIsInverted(bool inverted) {
    // Setting the current value again raises no event.
    if (inverted == isInverted_) return;
    isInverted_ = inverted;
    UpdateInvertVisual();
    // Raised last, so handlers find the flag, the background and the shader value already
    // switched.
    OnInverted.Raise(inverted);
}

void MainCamera::Invert() {
    SetIsInverted(!isInverted_);
}

void MainCamera::UpdateInvertVisual() {
    if (engine::Camera* c = cam.get())
        c->backgroundColor = isInverted_ ? engine::Color::Black() : engine::Color::White();
    engine::Shader::SetGlobalFloat(engine::ShaderNames::kInvert, isInverted_ ? 1.0f : 0.0f);
}

engine::Vec3 MainCamera::GetFollowTargetPos() const {
    engine::Transform* target = followTarget.get();
    engine::Vec3 here = transform()->position();
    if (!target) return here;
    engine::Vec3 offset;
    if (auto* source = target->gameObject()->GetComponent<ICameraFollowOffset>())
        offset = source->GetCameraFollowOffset();
    engine::Vec3 t = target->position();
    // The depth comes from the camera and not from the target, so following a figure leaves its z
    // out.
    engine::Vec3 goal{t.x + offset.x, t.y + offset.y, here.z + offset.z};
    float lerp = engine::Mathf::Clamp01(smoothTargetChangeLerp);
    // At progress 1 the old position cancels out and this is the goal itself. Gliding from x = 2
    // to x = 10, progress 0.25 gives 2 + 8 × 0.25 = 4; the goal is read anew each time, so a
    // moving target is still met at the end.
    return oldFollowTargetPos + (goal - oldFollowTargetPos) * lerp;
}

// Leaves out the glide as well as the offset: during a smooth change this is already the new
// target's place.
engine::Vec3 MainCamera::GetFollowTargetPosWithoutOffset() const {
    engine::Vec3 here = transform()->position();
    engine::Transform* target = followTarget.get();
    if (!target) return here;
    engine::Vec3 t = target->position();
    return {t.x, t.y, here.z};
}

void MainCamera::SetFollowTarget(engine::Transform* target) {
    // Ends a smooth change that may be running.
    engine::Tween::CancelAll(gameObject());
    followTarget = target;
    // A cancelled glide would leave the progress partway and hold the camera between the two
    // places.
    smoothTargetChangeLerp = 1;
    Follow();
}

void MainCamera::SetFollowTargetSmooth(engine::Transform* target) {
    // Frozen for the whole change: the glide runs from here to the live new goal.
    oldFollowTargetPos = GetFollowTargetPos();
    followTarget = target;
    engine::Tween::CancelAll(gameObject());
    // Set at once, so a Follow that comes before the tween's first update still yields the
    // starting point.
    smoothTargetChangeLerp = 0;
    engine::Ref<MainCamera> self = this;
    engine::Tween::Value(gameObject(), 0, 1, kSmoothTargetChangeTime)
        .SetEase(engine::Ease::InOutCubic)
        .OnUpdate([self](float v) {
            // The reference is checked on each update, as the rig may be gone while the tween
            // runs.
            if (MainCamera* c = self.get()) c->smoothTargetChangeLerp = v;
        });
}

void MainCamera::Shake(float strength) {
    // Only the child camera moves, so following goes on undisturbed.
    if (engine::Camera* c = cam.get())
        SceneExtensions::Shake(c, shakeStrengthCurve, {strength, strength});
}

// The camera stays where it stands, since only the target is dropped; ResetPosition is the
// separate step that moves it.
void MainCamera::ResetCamera() {
    followTarget = nullptr;
    SetIsInverted(false);
    SetMaxScale(1);
    SetScaleMultiplier(1);
    smoothTargetChangeLerp = 1;
}

// Lasts only while nothing is followed, because the next Follow with a target overwrites it.
void MainCamera::ResetPosition() {
    engine::Vec3 p = transform()->position();
    transform()->SetPosition({0, 0, p.z});
}

engine::Vec2 MainCamera::worldSize() const {
    engine::Vec2 e = worldExtents();
    return {2 * e.x, 2 * e.y};
}

// The orthographic size is half the view's height: size 5 at aspect 1.5 gives extents (7.5, 5) and
// a world size of (15, 10). Without a camera both are zero.
engine::Vec2 MainCamera::worldExtents() const {
    engine::Camera* c = cam.get();
    if (!c) return {};
    return {c->orthographicSize * c->aspect(), c->orthographicSize};
}

}  // namespace game
