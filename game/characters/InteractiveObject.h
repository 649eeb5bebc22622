// An animated actor: a scene object with a queued animation controller and a renderer
// somewhere in its hierarchy, stepped once per frame tick. Scripts name animations to play
// now or next, and ask where it faces, where it will face and stand once its queue has
// played, what it is doing, whether it is busy, and where it is on the screen.
// Facing: the drawings face left; mirrored (isFlipped) the figure faces right.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/camera/ICameraFollowOffset.h"
#include "game/core/Direction.h"

namespace game {

class SpriteAnimationControllerQueued;
class SpriteAnimationRenderer;

class InteractiveObject : public engine::Component, public ICameraFollowOffset {
    ENGINE_CLASS(InteractiveObject, engine::Component)
public:
    // Designer-set: the object goes once it is off the screen.
    bool destroyWhenInvisible = false;
    // Designer-set: the object goes when an animation ends with nothing left in the queue.
    bool destroyAfterQueueEnd = false;
    // The first of each in this object's hierarchy, found on creation.
    engine::Ref<SpriteAnimationControllerQueued> animationController;
    engine::Ref<SpriteAnimationRenderer> animationRenderer;
    // Added to the position when the main camera follows this object.
    engine::Vec3 cameraFollowOffset{0, 0, 0};

    static void Reflect(engine::Reflector<InteractiveObject>& r);
    engine::Vec3 GetCameraFollowOffset() const override { return cameraFollowOffset; }

    void StartActionImmediately(const std::string& animName, std::function<void()> onFinish = {});
    void QueueAction(const std::string& animName, std::function<void()> onFinish = {});
    void ClearQueue();

    bool isFlipped() const;
    void SetIsFlipped(bool flipped);
    // Right when mirrored, else Left. Written, it mirrors exactly for Right (None faces left).
    Direction lookDir() const;
    void SetLookDir(Direction dir);
    Direction backDir() const;
    engine::Vec3 lookDirVector() const;

    // Something waits in the queue (the animation playing does not count).
    bool IsBusy() const;
    // The current animation's name, or "".
    std::string currentAction() const;
    // The last queued name; with an empty queue the current one; else "".
    std::string queueEndAction() const;
    // Where the figure faces once the current animation and the queue have played.
    Direction queueEndLookDir() const;
    // The world distance the figure still moves until its queue has played (z = 0).
    engine::Vec3 GetQueuedAnimWorldOffset() const;
    // The distance these animations would move the figure if it played them now from
    // their first frames (no turn counted between them); unknown names move nothing.
    engine::Vec3 GetAnimWorldOffset(const std::vector<std::string>& animNames) const;

    // Read: the order of the first sprite renderer of the hierarchy, inactive ones
    // included (0 without one). Written: every sprite renderer of the active hierarchy.
    int sortingOrder() const;
    void SetSortingOrder(int order);

    // Screen pixels (from the bottom left) through the main camera; a zero rectangle when
    // there is no camera or no renderer.
    engine::Rect screenRect() const;
    // The figure and, when it has one, its shadow are both on the screen.
    bool isVisible() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnAnimationEvent(const std::string& eventName);
    void OnAnimationFinished(const std::string& anim);
    void OnFrameTick();

protected:
    // Finds the controller and the renderer (on creation, and for objects built late).
    void FindParts();

private:
    void Unsubscribe();
    engine::EventId tickId_ = 0, eventId_ = 0, finishedId_ = 0;
    engine::Ref<SpriteAnimationControllerQueued> subscribedTo_;
};

}  // namespace game
