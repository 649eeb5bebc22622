/*
 * Stages the fourth's arrival, driven by the animations that finish. OnEnterState queues the whole
 * walk and plug-in on the fourth and starts two listeners. OnFourthFinished switches the couple
 * and the third in time with the fourth, and at the end starts the couple's animation of all four.
 * When that finishes, OnCoupleFinished moves the machine to WalkerUnplugState and ends the
 * sub-scene.
 */
#include "game/scenes/WalkerFourthPlugState.h"

#include "engine/data/FieldTraits.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/scenes/WalkerSceneUtils.h"
#include "game/scenes/WalkerUnplugState.h"

namespace game {

ENGINE_REGISTER(WalkerFourthPlugState)

void WalkerFourthPlugState::Reflect(engine::Reflector<WalkerFourthPlugState>& r) {
    r.Field("couple", &WalkerFourthPlugState::couple)
        .Field("third", &WalkerFourthPlugState::third)
        .Field("fourth", &WalkerFourthPlugState::fourth);
}

void WalkerFourthPlugState::OnEnterState() {
    if (InteractiveObject* c = couple.get()) c->StartActionImmediately("anim-couple-plugged");
    if (InteractiveObject* t = third.get()) t->StartActionImmediately("anim-third-plugged");
    if (Character* f = fourth.get()) {
        for (int i = 0; i < kWalkLoops; ++i) f->QueueAction("anim-walk-loop-walk");
        for (const char* name :
             {"anim-walk-stop-fourth", "anim-fourth-beforeimpact", "anim-fourth-impact",
              "anim-fourth-afterimpact", "anim-fourth-plugged"})
            f->QueueAction(name);
        // Has to follow the last QueueAction, since the shift is the travel of the whole queue:
        // three walk loops and the five animations after them.
        MoveBackByQueue(f);
    }
    fourthFinished_.Listen(fourth.get(), FigureSubscription::Kind::Finished,
                           [this](const std::string& a) { OnFourthFinished(a); });
    coupleFinished_.Listen(couple.get(), FigureSubscription::Kind::Finished,
                           [this](const std::string& a) { OnCoupleFinished(a); });
    ObjectFSMState::OnEnterState();
}

void WalkerFourthPlugState::OnFourthFinished(const std::string& anim) {
    InteractiveObject* c = couple.get();
    InteractiveObject* t = third.get();
    auto start = [](InteractiveObject* who, const char* name) {
        if (who) who->StartActionImmediately(name);
    };
    if (anim == "anim-fourth-beforeimpact") {
        // Both stay blank while the fourth plays its impact animation and return once that has
        // finished.
        start(c, "anim-empty");
        start(t, "anim-empty");
    } else if (anim == "anim-fourth-impact") {
        start(c, "anim-couple-plugged");
        start(t, "anim-third-plugged");
    } else if (anim == "anim-fourth-afterimpact") {
        start(c, "anim-couple-puppet-four");
        start(fourth.get(), "anim-empty");
        start(t, "anim-empty");
    }
}

void WalkerFourthPlugState::OnCoupleFinished(const std::string& anim) {
    // The couple also plays "anim-couple-plugged" and "anim-empty" here, and those must not end
    // the sub-scene.
    if (anim != "anim-couple-puppet-four") return;
    // The machine is switched before the sub-scene is told to end.
    if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<WalkerUnplugState>();
    EndSubScene(this, "fourthfinished");
}

void WalkerFourthPlugState::OnExitState() {
    fourthFinished_.Stop();
    coupleFinished_.Stop();
    ObjectFSMState::OnExitState();
}

}  // namespace game
