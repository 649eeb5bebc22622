// The playhead of a character: a queue of animations played one after another, each with an
// optional completion callback; the last one replays while nothing is queued. Steps at most
// once per display frame, and may be replaced at once (PlayImmediately), also from inside
// its own notifications. Interactive objects step it on the frame tick.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Vector.h"
#include "game/animation/SpriteAnimationControllerBase.h"

namespace game {

class SpriteAnimationControllerQueued : public SpriteAnimationControllerBase {
    ENGINE_CLASS(SpriteAnimationControllerQueued, SpriteAnimationControllerBase)
public:
    // Names waiting to play, head first, and the completion callback of each.
    std::vector<std::string> animQueue;
    std::vector<std::function<void()>> animQueueActions;
    // The current animation is dropped at the next step, without any end notification.
    bool cancelCurrentAnim = false;
    // True while UpdateAnimation steps.
    bool isUpdatingAnimation = false;
    // A PlayImmediately came while stepping: step once more before UpdateAnimation returns.
    bool requireImmediateStep = false;
    // Display frame of the last update; -1 lets the next update run.
    int lastAnimationUpdateFrame = -1;

    static void Reflect(engine::Reflector<SpriteAnimationControllerQueued>& r);

    // An idle controller starts it at its next step, a playing one when the current ends.
    void AddToQueue(const std::string& anim, std::function<void()> onFinish = {});
    // Empties the queue; the current animation plays on.
    void ClearQueue();
    // Replaces the current animation and the queue with `anim`. Outside an update frame 0 of
    // `anim` is shown before the call returns; inside one (from a notification of this
    // controller) the update under way steps once more.
    void PlayImmediately(const std::string& anim, std::function<void()> onFinish = {});
    bool HasAnimationsInQueue() const { return !animQueue.empty(); }
    int QueueLength() const { return static_cast<int>(animQueue.size()); }
    // The world distance the figure will still travel until the queue has played out, as
    // drawn unmirrored (the caller negates x for a mirrored figure). After each animation
    // that turns the figure the x travel of the following ones counts the other way (y
    // keeps its sign, as the renderer moves it). The endless replay of
    // the last animation is not counted; names no animation has count nothing.
    engine::Vec3 GetQueuedAnimWorldOffset();

    // At most one step per display frame, however often it is asked.
    void UpdateAnimation() override;
    // The base step, then the next animation: the head of the queue, or the same one again.
    bool Step() override;
};

}  // namespace game
