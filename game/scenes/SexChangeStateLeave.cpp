/*
 * Plays the player's departure and hands the script machine over to the talk when it ends.
 * Entering points the camera at the player and subscribes to its animations, SetGender then starts
 * the clips, and the end of the leave clip, which both branches share, triggers the hand-over.
 * Exit and destruction each drop the subscription.
 */
#include "game/scenes/SexChangeStateLeave.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/TalkHandOver.h"

namespace game {

ENGINE_REGISTER(SexChangeStateLeave)

void SexChangeStateLeave::Reflect(engine::Reflector<SexChangeStateLeave>& r) {
    r.Field("player", &SexChangeStateLeave::player).Method("SetGender", &SexChangeStateLeave::SetGender);
}

void SexChangeStateLeave::OnEnterState() {
    if (Character* p = player.get()) {
        if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(p->transform());
        listener_.Subscribe(p, [this](const std::string& a) { OnAnimationFinished(a); });
    } else {
        engine::Log::Error(DebugName() + ": no player to leave");
    }
    ObjectFSMState::OnEnterState();
}

void SexChangeStateLeave::OnExitState() {
    listener_.Reset();
    ObjectFSMState::OnExitState();
}

void SexChangeStateLeave::OnDestroy() {
    listener_.Reset();
}

void SexChangeStateLeave::SetGender(bool isFemale) {
    Character* p = player.get();
    if (!p) {
        engine::Log::Error(DebugName() + ": SetGender without a player");
        return;
    }
    if (isFemale) {
        if (MainCamera* cam = MainCamera::instance()) cam->SetIsInverted(true);
        p->StartActionImmediately("anim-sexchange-leave");
    } else {
        // The leave clip is queued behind the pins clip, and OnAnimationFinished ignores the name
        // of the first, so the hand-over waits for both.
        p->StartActionImmediately("anim-sexchange-plugpins");
        p->QueueAction("anim-sexchange-leave");
    }
}

void SexChangeStateLeave::OnAnimationFinished(const std::string& anim) {
    // The subscription check drops a notification that still arrives after Reset, which would
    // otherwise switch a machine that has already left this state.
    if (!listener_.subscribed() || anim != "anim-sexchange-leave") return;
    if (ObjectFSM* machine = fsm.get()) SwitchToTalkApproach(*machine);
}

}  // namespace game
