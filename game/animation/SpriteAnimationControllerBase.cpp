/*
 * Moves a playhead through a named animation and reports each change through events. SetAnimation
 * only sets the state; UpdateAnimation advances it with Step and then publishes the result with
 * SendFrameEvent. Frame lookups go through currentAnim, which resolves the name with the manager.
 * The two puppet flags make Step wait for a template instance that listeners create and remove.
 */
#include "game/animation/SpriteAnimationControllerBase.h"

#include <utility>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimation.h"

namespace game {

ENGINE_REGISTER(SpriteAnimationControllerBase)

void SpriteAnimationControllerBase::Reflect(engine::Reflector<SpriteAnimationControllerBase>& r) {
    // A reflected caller passes only a name, so the wrapper fills in an empty completion callback.
    r.MethodFn<std::string>("SetAnimation", [](SpriteAnimationControllerBase& c,
                                               std::string name) { c.SetAnimation(name, {}); })
        .Method("ClearAnimation", &SpriteAnimationControllerBase::ClearAnimation)
        .Method("FinishPuppet", &SpriteAnimationControllerBase::FinishPuppet);
}

SpriteAnimation* SpriteAnimationControllerBase::currentAnim() {
    if (currentAnimName.empty()) return nullptr;
    AnimationManager* manager = AnimationManager::current();
    if (!manager) return nullptr;
    // A failed lookup is cached as well: an unknown name is not searched again until the name or
    // the manager changes.
    if (!cacheValid_ || cachedFor_ != currentAnimName || cachedManager_.get() != manager) {
        cachedAnim_ = manager->FindAnimation(currentAnimName);
        cachedFor_ = currentAnimName;
        cachedManager_ = manager;
        cacheValid_ = true;
    }
    return cachedAnim_;
}

const SpriteAnimationFrame* SpriteAnimationControllerBase::currentFrame() {
    SpriteAnimation* anim = currentAnim();
    if (!anim || anim->frames.empty()) return nullptr;
    if (currentFrameId < 0 || currentFrameId >= anim->frameCount()) return nullptr;
    return &anim->frames[currentFrameId];
}

std::string SpriteAnimationControllerBase::currentFrameName() {
    const SpriteAnimationFrame* frame = currentFrame();
    const engine::Sprite* drawing = frame ? frame->drawing() : nullptr;
    return drawing ? drawing->name() : std::string();
}

float SpriteAnimationControllerBase::animationProgress() {
    SpriteAnimation* anim = currentAnim();
    if (!anim) return 0;
    // A one-frame animation is always at its end.
    if (anim->frameCount() <= 1) return 1;
    // With 5 frames, frame 2 gives 2 / 4 = 0.5 and the last frame gives 1.
    return static_cast<float>(currentFrameId) / static_cast<float>(anim->frameCount() - 1);
}

void SpriteAnimationControllerBase::SetAnimation(const std::string& animName,
                                                 std::function<void()> onFinish) {
    currentAnimName = animName;
    currentFrameId = 0;
    onFinishCurrentAnim = std::move(onFinish);
    if (animName.empty()) return;
    if (SpriteAnimation* anim = currentAnim()) {
        // Forgetting the reported name here lets the same missing name be reported again after a
        // valid animation has played.
        reportedMissing_.clear();
        SetPuppetActive(anim->hasTemplate());
        return;
    }
    if (reportedMissing_ == animName) return;
    reportedMissing_ = animName;
    if (!AnimationManager::current())
        engine::Log::Error(DebugName() + ": cannot play '" + animName +
                           "': there is no AnimationManager in the scene");
    else
        engine::Log::Error(DebugName() + ": no animation is named '" + animName +
                           "'; the figure shows nothing until it is given another");
}

void SpriteAnimationControllerBase::SetPuppetActive(bool active) {
    // Past this line the state really changes, so exactly one of the two events is raised: the end
    // when the puppet goes, the start when it comes.
    if (puppedSpawned == active) return;
    if (puppedSpawned) OnTemplateEnd.Raise();
    puppedSpawned = active;
    if (active) OnTemplateStart.Raise();
    puppetFinished = false;
}

void SpriteAnimationControllerBase::UpdateAnimation() {
    Step();
    SendFrameEvent();
}

bool SpriteAnimationControllerBase::Step() {
    SpriteAnimation* anim = currentAnim();
    if (!anim) return false;
    // The playhead holds while the template instance plays.
    if (anim->hasTemplate() && !puppetFinished) return true;
    // The move is raised before the index advances, because the offset belongs to the frame being
    // left. With 3 frames, the third step leaves frame 2, reaches index 3 and ends the animation.
    if (const SpriteAnimationFrame* frame = currentFrame()) OnMove.Raise(*frame);
    ++currentFrameId;
    if (currentFrameId < anim->frameCount()) return true;

    // The name and the flip flag are copied and the playhead is cleared before anything is raised,
    // so a listener can set another animation without this code wiping it out afterwards.
    std::string endedName = currentAnimName;
    bool flip = anim->flipDirectionAtEnd;
    currentFrameId = 0;
    currentAnimName.clear();
    if (puppetFinished && puppedSpawned) {
        OnTemplateEnd.Raise();
        puppetFinished = false;
        puppedSpawned = false;
    }
    // Taken before the call: a callback that starts another animation with a callback of
    // its own must not see that one cleared afterwards.
    if (std::function<void()> done = std::exchange(onFinishCurrentAnim, nullptr)) done();
    if (flip) OnFlipDir.Raise();
    OnAnimationFinished.Raise(endedName);
    return false;
}

void SpriteAnimationControllerBase::SendFrameEvent() {
    if (OnFrameChanged.count() > 0) {
        bool shown = enabled() && gameObject()->activeInHierarchy();
        // A disabled or inactive controller reports null, which also keeps listeners from acting
        // on a frame nobody sees. The named events below are raised regardless.
        OnFrameChanged.Raise(shown ? currentFrame() : nullptr);
    }
    if (OnAnimationEvent.count() == 0) return;
    const SpriteAnimationFrame* frame = currentFrame();
    if (!frame) return;
    // The frame is read afresh for each entry: a handler may change the animation.
    for (size_t i = 0; frame && i < frame->events.size(); ++i) {
        // Copied, since the handler receives a reference and must not depend on the frame's own
        // list while it runs.
        std::string name = frame->events[i];
        OnAnimationEvent.Raise(name);
        frame = currentFrame();
    }
}

}  // namespace game
