#include "game/scenes/WalkerThirdPlugState.h"

#include "engine/data/FieldTraits.h"
#include "game/characters/Character.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/scenes/WalkerSceneUtils.h"

namespace game {

ENGINE_REGISTER(WalkerThirdPlugState)

void WalkerThirdPlugState::Reflect(engine::Reflector<WalkerThirdPlugState>& r) {
    r.Field("couple", &WalkerThirdPlugState::couple)
        .Field("third", &WalkerThirdPlugState::third)
        .Field("fourth", &WalkerThirdPlugState::fourth);
}

void WalkerThirdPlugState::OnEnterState() {
    thirdFinished_.Listen(third.get(), FigureSubscription::Kind::Finished,
                          [this](const std::string& a) { OnThirdFinished(a); });
    if (InteractiveObject* c = couple.get()) c->StartActionImmediately("anim-couple-plugged");
    if (InteractiveObject* t = third.get()) {
        t->StartActionImmediately("anim-third-beforeimpact");
        t->QueueAction("anim-third-impact");
        t->QueueAction("anim-third-afterimpact");
        MoveBackByQueue(t);
    }
    ObjectFSMState::OnEnterState();
}

void WalkerThirdPlugState::OnThirdFinished(const std::string& anim) {
    InteractiveObject* c = couple.get();
    if (!c) return;
    if (anim == "anim-third-beforeimpact") {
        c->StartActionImmediately("anim-empty");
    } else if (anim == "anim-third-impact") {
        c->StartActionImmediately("anim-couple-plugged");
    } else if (anim == "anim-third-afterimpact") {
        engine::Ref<WalkerThirdPlugState> self = this;
        c->StartActionImmediately("anim-couple-puppet-three", [self] {
            if (WalkerThirdPlugState* s = self.get()) EndSubScene(s, "thirdplugged");
        });
        if (InteractiveObject* t = third.get()) t->StartActionImmediately("anim-empty");
    }
}

void WalkerThirdPlugState::OnExitState() {
    thirdFinished_.Stop();
    ObjectFSMState::OnExitState();
}

}  // namespace game
