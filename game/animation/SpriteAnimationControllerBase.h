// The playhead of one animated figure: which animation is current (by name, found through
// the scene's AnimationManager) and which of its frames is shown. Each step advances one
// frame and tells the listeners what happened; it draws nothing itself. This one plays one
// animation and stops at its end; something outside steps it (SpriteAnimationPlayer).
#pragma once
#include <functional>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class AnimationManager;
class SpriteAnimation;
struct SpriteAnimationFrame;

class SpriteAnimationControllerBase : public engine::Component {
    ENGINE_CLASS(SpriteAnimationControllerBase, engine::Component)
public:
    // An animation ended; with its name.
    engine::Event<const std::string&> OnAnimationFinished;
    // Once for each event name of a frame when the frame is shown.
    engine::Event<const std::string&> OnAnimationEvent;
    // The frame the playhead is leaving (the renderer moves the figure by its offset).
    engine::Event<const SpriteAnimationFrame&> OnMove;
    // After every step: the frame now shown, or null.
    engine::Event<const SpriteAnimationFrame*> OnFrameChanged;
    // An animation with flipDirectionAtEnd ended.
    engine::Event<> OnFlipDir;
    // A template animation became current: its instance must be created.
    engine::Event<> OnTemplateStart;
    // The template instance must be removed.
    engine::Event<> OnTemplateEnd;

    // One-shot completion callback of the current animation.
    std::function<void()> onFinishCurrentAnim;
    // A template instance is wanted (a template animation is current).
    bool puppedSpawned = false;
    // The template instance has reported that it finished.
    bool puppetFinished = false;
    // The current animation's name; empty when idle.
    std::string currentAnimName;
    // Index of the shown frame in the current animation.
    int currentFrameId = 0;

    static void Reflect(engine::Reflector<SpriteAnimationControllerBase>& r);

    // Null when idle, when there is no AnimationManager, or when no animation has the name.
    SpriteAnimation* currentAnim();
    // Null when there is no current animation or it has no frames.
    const SpriteAnimationFrame* currentFrame();
    // The name of the shown frame's drawing, or "".
    std::string currentFrameName();
    // currentFrameId ÷ (frame count − 1); 0 without a current animation.
    float animationProgress();

    // Makes `animName` current at frame 0 with `onFinish` as its completion callback. Nothing
    // is raised for the animation current before; no frame is shown until SendFrameEvent.
    // A name no animation has is reported once (an error naming the figure and the name) and
    // leaves the controller without a current animation until another name is set.
    void SetAnimation(const std::string& animName, std::function<void()> onFinish);
    void ClearAnimation() { SetAnimation({}, {}); }
    void SetPuppetActive(bool active);
    void FinishPuppet() { puppetFinished = true; }

    // Step, then SendFrameEvent.
    virtual void UpdateAnimation();
    // Advances one frame; true while the animation goes on, false when there is none or it
    // has just ended (all its end notifications raised).
    virtual bool Step();
    // Shows the current frame (OnFrameChanged) and raises its events.
    void SendFrameEvent();

private:
    // The name lookup, kept while the name and the manager stay the same.
    SpriteAnimation* cachedAnim_ = nullptr;
    std::string cachedFor_;
    engine::Ref<AnimationManager> cachedManager_;
    bool cacheValid_ = false;
    // The unknown name reported last, so a looping queue reports it once.
    std::string reportedMissing_;
};

}  // namespace game
