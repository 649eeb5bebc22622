// Plays named animations on the base controller of its object by its own clock in game
// time, optionally looping: for figures and props that are no interactive objects (the
// walkers of the walker chain, puppet legs).
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace game {

class SpriteAnimation;
class SpriteAnimationControllerBase;

class SpriteAnimationPlayer : public engine::Component {
    ENGINE_CLASS(SpriteAnimationPlayer, engine::Component)
public:
    // Played before the first frame when set.
    engine::AssetRef<SpriteAnimation> startAnim;
    // An animation that ends starts again.
    bool loop = false;
    // Steps per second of game time.
    float fps = 30;
    // Game time of the last step.
    double lastFrameTime = 0;
    // The controller on the same object, found on creation.
    engine::Ref<SpriteAnimationControllerBase> controller;

    static void Reflect(engine::Reflector<SpriteAnimationPlayer>& r);

    // Frame 0 is shown and its events raised at once; the first step follows after more
    // than 1 ÷ fps seconds. Enables this component.
    void Play(const std::string& anim);
    void Play(SpriteAnimation* anim);
    // The start animation; throws engine::Error "start animation not set" without one.
    void Play();
    // Stops the stepping (disables this component) until the next Play.
    void Pause() { SetEnabled(false); }
    bool IsPlaying();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AnimationFinished(const std::string& anim);
    engine::EventId finishedId_ = 0;
};

}  // namespace game
