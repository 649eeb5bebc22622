/*
 * Drives a sprite animation controller from game time. Play sets the animation, shows its first
 * frame and restarts the clock; Update then steps the controller once for each full interval that
 * has passed. Looping works through the controller's end event, which calls Play again from inside
 * the step. Awake must have found the controller before Play is called.
 */
#include "game/animation/SpriteAnimationPlayer.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/core/FrameTime.h"

namespace game {

ENGINE_REGISTER(SpriteAnimationPlayer)

void SpriteAnimationPlayer::Reflect(engine::Reflector<SpriteAnimationPlayer>& r) {
    // Play is overloaded, so the cast picks the version without arguments; the one taking a name
    // is exposed as PlayByName.
    r.Field("startAnim", &SpriteAnimationPlayer::startAnim)
        .Field("loop", &SpriteAnimationPlayer::loop)
        .Field("fps", &SpriteAnimationPlayer::fps)
        .Method("Play",
                static_cast<void (SpriteAnimationPlayer::*)()>(&SpriteAnimationPlayer::Play))
        .MethodFn<std::string>("PlayByName",
                               [](SpriteAnimationPlayer& p, std::string name) { p.Play(name); })
        .Method("Pause", &SpriteAnimationPlayer::Pause);
}

void SpriteAnimationPlayer::Awake() {
    controller = GetComponent<SpriteAnimationControllerBase>();
    if (!controller)
        engine::Log::Error(DebugName() + ": needs a sprite animation controller on its object");
}

void SpriteAnimationPlayer::Start() {
    // Playing before subscribing loses nothing, because setting an animation does not raise
    // OnAnimationFinished.
    if (startAnim) Play(startAnim.get());
    if (SpriteAnimationControllerBase* c = controller.get())
        finishedId_ = c->OnAnimationFinished.Add(
            [this](const std::string& name) { AnimationFinished(name); });
}

void SpriteAnimationPlayer::OnDestroy() {
    // The listener captures this component, so it must be gone from the controller before the
    // component is.
    if (SpriteAnimationControllerBase* c = controller.get())
        c->OnAnimationFinished.Remove(finishedId_);
}

void SpriteAnimationPlayer::Play(const std::string& anim) {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c) throw engine::Error(DebugName() + ": no sprite animation controller to play on");
    c->SetAnimation(anim, {});
    // SetAnimation shows nothing by itself; without this call the first frame would appear only
    // after the first step.
    c->SendFrameEvent();
    SetEnabled(true);
    lastFrameTime = FrameTime();
}

void SpriteAnimationPlayer::Play(SpriteAnimation* anim) {
    if (!anim) throw engine::Error(DebugName() + ": no animation to play");
    // Playback goes by name even with the asset at hand, so the scene's AnimationManager must be
    // able to find it.
    Play(anim->cachedName());
}

void SpriteAnimationPlayer::Play() {
    if (!startAnim) throw engine::Error("start animation not set");
    Play(startAnim.get());
}

bool SpriteAnimationPlayer::IsPlaying() {
    SpriteAnimationControllerBase* c = controller.get();
    return enabled() && c && c->currentAnim();
}

void SpriteAnimationPlayer::Update() {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c || fps <= 0) return;
    const double step = 1.0 / fps;
    // Several steps after a slow frame; a looping restart (Play) sets the clock to now.
    while (enabled() && FrameTime() - lastFrameTime > step) {
        // Advanced before the step, because a looping restart inside it sets lastFrameTime to now;
        // adding afterwards would put the clock one interval ahead. At 10 fps, 0.25 s gives two
        // steps and leaves 0.05 s.
        lastFrameTime += step;
        c->UpdateAnimation();
    }
}

void SpriteAnimationPlayer::AnimationFinished(const std::string& anim) {
    if (loop) Play(anim);
}

}  // namespace game
