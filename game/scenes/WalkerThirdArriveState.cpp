/*
 * Walks the third up to the couple and ends the sub-scene shortly after the stop. OnEnterState
 * queues the walk, the idle and the plug-in, shifts the figure back and listens for finished
 * animations; OnThirdFinished breaks off at the stop and starts the delay.
 */
#include "game/scenes/WalkerThirdArriveState.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/characters/InteractiveObject.h"
#include "game/scenes/WalkerSceneUtils.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(WalkerThirdArriveState)

void WalkerThirdArriveState::Reflect(engine::Reflector<WalkerThirdArriveState>& r) {
    r.Field("couple", &WalkerThirdArriveState::couple)
        .Field("third", &WalkerThirdArriveState::third);
}

void WalkerThirdArriveState::OnEnterState() {
    if (InteractiveObject* c = couple.get()) c->StartActionImmediately("anim-couple-plugged");
    if (InteractiveObject* t = third.get()) {
        for (int i = 0; i < kWalkLoops; ++i) t->QueueAction("anim-walk-loop-walk");
        for (const char* name :
             {"anim-walk-stop-third", "anim-third-idle", "anim-third-beforeimpact",
              "anim-third-impact", "anim-third-afterimpact"})
            t->QueueAction(name);
        // Needs the full queue in place, because its travel is the shift.
        MoveBackByQueue(t);
        thirdFinished_.Listen(t, FigureSubscription::Kind::Finished,
                              [this](const std::string& a) { OnThirdFinished(a); });
    }
    ObjectFSMState::OnEnterState();
}

void WalkerThirdArriveState::OnThirdFinished(const std::string& anim) {
    // The five walk loops finish first and are passed over here.
    if (anim != "anim-walk-stop-third") return;
    // The plug-in animations were queued only to place the figure.
    if (InteractiveObject* t = third.get()) t->StartActionImmediately("anim-third-idle");
    // The state may be gone before the delay is over, so the callback holds a Ref and checks it
    // instead of using this.
    engine::Ref<WalkerThirdArriveState> self = this;
    SceneExtensions::DelayedAction(this, kEndDelay, [self] {
        if (WalkerThirdArriveState* s = self.get()) EndFirst(s);
    });
}

void WalkerThirdArriveState::OnExitState() {
    thirdFinished_.Stop();
    ObjectFSMState::OnExitState();
}

}  // namespace game
