/*
 * Chains animations by extending the base step: when that step reports an end, the head of the
 * queue or the previous animation becomes current at frame 0. UpdateAnimation lets this happen
 * once per display frame and repeats the step only when a notification asks for an immediate
 * replacement. The names and their callbacks lie in two parallel lists, which must grow and shrink
 * together.
 */
#include "game/animation/SpriteAnimationControllerQueued.h"

#include <utility>
#include "engine/core/Time.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteUtils.h"

namespace game {

ENGINE_REGISTER(SpriteAnimationControllerQueued)

void SpriteAnimationControllerQueued::Reflect(
    engine::Reflector<SpriteAnimationControllerQueued>& r) {
    r.MethodFn<std::string>("AddToQueue", [](SpriteAnimationControllerQueued& c,
                                             std::string name) { c.AddToQueue(name); })
        .MethodFn<std::string>("PlayImmediately", [](SpriteAnimationControllerQueued& c,
                                                     std::string name) { c.PlayImmediately(name); })
        .Method("ClearQueue", &SpriteAnimationControllerQueued::ClearQueue);
}

void SpriteAnimationControllerQueued::AddToQueue(const std::string& anim,
                                                 std::function<void()> onFinish) {
    // A callback is stored even when it is empty, so that both lists keep the same indexes.
    animQueue.push_back(anim);
    animQueueActions.push_back(std::move(onFinish));
}

void SpriteAnimationControllerQueued::ClearQueue() {
    animQueue.clear();
    animQueueActions.clear();
}

void SpriteAnimationControllerQueued::PlayImmediately(const std::string& anim,
                                                      std::function<void()> onFinish) {
    // An idle controller has nothing to cancel; its next step takes the queue head anyway.
    if (!currentAnimName.empty()) cancelCurrentAnim = true;
    ClearQueue();
    AddToQueue(anim, std::move(onFinish));
    if (!isUpdatingAnimation) {
        // Lifts the once-per-frame limit for this call. The update then records the frame again,
        // so a regular update later in the same frame cannot step past frame 0.
        lastAnimationUpdateFrame = -1;
        UpdateAnimation();
    } else {
        requireImmediateStep = true;
    }
}

void SpriteAnimationControllerQueued::UpdateAnimation() {
    const int frame = engine::Time::frameCount();
    if (lastAnimationUpdateFrame == frame) return;
    isUpdatingAnimation = true;
    // Cleared again by every step; a PlayImmediately from a notification sets it anew.
    do {
        Step();
    } while (requireImmediateStep);
    isUpdatingAnimation = false;
    lastAnimationUpdateFrame = frame;
}

bool SpriteAnimationControllerQueued::Step() {
    const std::string startingName = currentAnimName;
    if (cancelCurrentAnim) {
        cancelCurrentAnim = false;
        // With the name cleared, the base step finds no animation and returns false without
        // notifications, which leads straight to the queue. The old completion callback is dropped
        // uncalled.
        if (!startingName.empty()) SetAnimation({}, {});
    }
    const bool goesOn = SpriteAnimationControllerBase::Step();
    if (!goesOn) {
        // Read after the end notifications: what a listener queued there starts now.
        if (animQueue.empty()) {
            // The replay carries no callback, so a completion callback runs once and not on every
            // round. An unknown name also comes back here at each step, and SetAnimation reports
            // it only once.
            SetAnimation(startingName, {});
        } else {
            // The head leaves both lists before SetAnimation, whose template events may reach
            // listeners that change the queue.
            std::string head = std::move(animQueue.front());
            std::function<void()> action = std::move(animQueueActions.front());
            animQueue.erase(animQueue.begin());
            animQueueActions.erase(animQueueActions.begin());
            SetAnimation(head, std::move(action));
        }
    }
    // Cleared before the frame is sent, so a PlayImmediately from a frame event sets it again and
    // gets its extra step.
    requireImmediateStep = false;
    SendFrameEvent();
    return goesOn;
}

engine::Vec3 SpriteAnimationControllerQueued::GetQueuedAnimWorldOffset() {
    engine::Vec3 sum;
    float sign = 1;
    if (SpriteAnimation* anim = currentAnim()) {
        if (!cancelCurrentAnim && currentFrameId < anim->frameCount())
            sum += SpriteUtils::GetAddedWorldOffsets(*anim, currentFrameId);
        sign = anim->flipDirectionAtEnd ? -1.0f : 1.0f;
    }
    AnimationManager* manager = AnimationManager::current();
    for (const std::string& name : animQueue) {
        SpriteAnimation* anim = manager ? manager->FindAnimation(name) : nullptr;
        if (!anim) continue;
        // A turn mirrors the figure left to right only: the climb keeps its sign.
        engine::Vec3 travel = SpriteUtils::GetAddedWorldOffsets(*anim, 0);
        // Say the current animation travels 2 and turns, and the queue holds one that travels 3
        // and turns, then one that travels 1: the x sum is 2 - 3 + 1 = 0.
        sum += {sign * travel.x, travel.y, 0};
        if (anim->flipDirectionAtEnd) sign = -sign;
    }
    return sum;
}

}  // namespace game
