/*
 * Stages a man's walk-in and breathing as one queue of clips, then moves the story on. Entry fills
 * the queue, shifts him back by its total offset, subscribes to his animations and lets the camera
 * follow him. An "unfollow" event in the clips releases the camera, and the end of the last clip
 * switches the machine to SexChangeStateShit and ends the sub-scene.
 */
#include "game/scenes/SexChangeStateStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/scenes/SexChangeStateShit.h"

namespace game {

ENGINE_REGISTER(SexChangeStateStart)

void SexChangeStateStart::Reflect(engine::Reflector<SexChangeStateStart>& r) {
    r.Field("character", &SexChangeStateStart::character);
}

void SexChangeStateStart::OnEnterState() {
    Character* man = character.get();
    if (!man) {
        engine::Log::Error(DebugName() + ": no character to walk in");
        // The base entry still runs, but with nothing queued or subscribed no animation will move
        // this state on.
        ObjectFSMState::OnEnterState();
        return;
    }
    // With no known direction he keeps the facing he already has. This must come before the queue
    // is built, because the stop clip below is chosen by his look direction.
    if (GameScene::lastSceneDirection != Direction::None)
        man->SetLookDir(GameScene::lastSceneDirection);
    man->SetIsFemale(false);
    man->StartActionImmediately("anim-walk-loop-walk");
    man->QueueAction("anim-walk-loop-walk");
    man->QueueAction("anim-walk-loop-walk");
    // Facing left he needs the stop clip that includes a turn; facing right he can stop straight
    // into the idle.
    man->QueueAction(man->lookDir() == Direction::Left ? "anim-walk-stop-turn-sexchange-idle"
                                                        : "anim-walk-stop-sexchange-idle");
    man->QueueAction("anim-sexchange-idlewait-beforesuck");
    man->QueueAction("anim-sexchange-suck");
    man->QueueAction("anim-sexchange-idlewait-aftersuck");
    // Back by the whole walk, so that the sequence ends where he was placed.
    engine::Transform* t = man->transform();
    // The offset covers what is queued at this moment, so the whole sequence has to be queued
    // first. If he was placed at x = 10 and the clips carry him 6 to the right, he starts at x =
    // 4.
    t->SetPosition(t->position() - man->GetQueuedAnimWorldOffset());
    listener_.Subscribe(
        man, [this](const std::string& a) { OnAnimationFinished(a); },
        [this](const std::string& e) { OnAnimationEvent(e); });
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(t);
    ObjectFSMState::OnEnterState();
}

void SexChangeStateStart::OnExitState() {
    listener_.Reset();
    ObjectFSMState::OnExitState();
}

void SexChangeStateStart::OnDestroy() {
    listener_.Reset();
}

void SexChangeStateStart::OnAnimationEvent(const std::string& eventName) {
    if (!listener_.subscribed() || eventName != "unfollow") return;
    // A null target lets the camera go while the man's remaining clips play on.
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(nullptr);
}

void SexChangeStateStart::OnAnimationFinished(const std::string& anim) {
    if (!listener_.subscribed() || anim != "anim-sexchange-idlewait-aftersuck") return;
    // The machine is sent to the next state before the sub-scene is ended, so the following visit
    // continues with the pressing instead of this walk.
    if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<SexChangeStateShit>();
    if (SubSceneState* subScene = SubSceneState::Of(this))
        subScene->End();
    else
        engine::Log::Error(DebugName() + " is in no sub-scene: cannot end it");
}

}  // namespace game
