/*
 * Plays one member's step animations and keeps its step count. Awake looks up the player so that
 * Start can begin the idle on it, and Move refuses a new step while IsMoving finds that player
 * still playing.
 */
#include "game/scenes/Walker.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationPlayer.h"

namespace game {

ENGINE_REGISTER(Walker)

void Walker::Reflect(engine::Reflector<Walker>& r) {
    r.Field("stepPos", &Walker::stepPos).Field("animprefix", &Walker::animprefix);
}

std::string Walker::AnimName(const std::string& what) const {
    return "anim-plugpuppet-walk-" + animprefix + "-" + what;
}

void Walker::Awake() {
    animationPlayer = gameObject()->GetComponentInChildren<SpriteAnimationPlayer>(true);
    if (!animationPlayer)
        engine::Log::Error("Walker " + gameObject()->path() +
                           ": no SpriteAnimationPlayer below it");
}

void Walker::Start() {
    if (SpriteAnimationPlayer* player = animationPlayer.get()) player->Play(AnimName("idle"));
}

bool Walker::IsMoving() const {
    SpriteAnimationPlayer* player = animationPlayer.get();
    return player && player->IsPlaying();
}

void Walker::Move(int steps) {
    if (IsMoving()) throw engine::Error("Can't move");
    if (SpriteAnimationPlayer* player = animationPlayer.get())
        player->Play(AnimName(steps < 0 ? "left" : "right"));
    // The count changes as the step begins, not when its animation ends, and also when there is no
    // player to show it.
    stepPos += steps;
}

}  // namespace game
