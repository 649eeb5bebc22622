/*
 * Plays the third's plug-in and then the couple's animation of three. OnEnterState subscribes to
 * the third and to the couple's renderer before it starts any animation, so no event is missed.
 * OnThirdFinished swaps the couple's animation in time with the third, and the callback of the
 * last one ends the sub-scene. Meanwhile OnTemplateInstantiated hands this state's fourth to a
 * WalkerChain on a new template.
 */
#include "game/scenes/WalkerThirdPlugState.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/characters/Character.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/scenes/WalkerChain.h"
#include "game/scenes/WalkerSceneUtils.h"

namespace game {

ENGINE_REGISTER(WalkerThirdPlugState)

void WalkerThirdPlugState::Reflect(engine::Reflector<WalkerThirdPlugState>& r) {
    r.Field("couple", &WalkerThirdPlugState::couple)
        .Field("third", &WalkerThirdPlugState::third)
        .Field("fourth", &WalkerThirdPlugState::fourth);
}

void WalkerThirdPlugState::OnEnterState() {
    // Entering twice without an exit would otherwise leave an earlier handler on the renderer.
    StopListening();
    thirdFinished_.Listen(third.get(), FigureSubscription::Kind::Finished,
                          [this](const std::string& a) { OnThirdFinished(a); });
    if (InteractiveObject* c = couple.get())
        if (SpriteAnimationRenderer* r = c->animationRenderer.get()) {
            instantiatedId_ = r->OnTemplateInstantiated.Add(
                [this](AnimationTemplateInstance* i) { OnTemplateInstantiated(i); });
            // Kept for StopListening, because the id belongs to this renderer, whatever couple
            // refers to later.
            renderer_ = r;
        }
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

void WalkerThirdPlugState::OnTemplateInstantiated(AnimationTemplateInstance* instance) {
    if (!instance) return;
    if (WalkerChain* chain = instance->gameObject()->GetComponent<WalkerChain>())
        if (!chain->fourth) chain->fourth = fourth.get();
}

void WalkerThirdPlugState::StopListening() {
    thirdFinished_.Stop();
    if (SpriteAnimationRenderer* r = renderer_.get())
        r->OnTemplateInstantiated.Remove(instantiatedId_);
    // Cleared so that a second call, such as OnDestroy after OnExitState, does not remove the
    // handler again.
    renderer_ = nullptr;
    instantiatedId_ = 0;
}

void WalkerThirdPlugState::OnExitState() {
    StopListening();
    ObjectFSMState::OnExitState();
}

void WalkerThirdPlugState::OnDestroy() {
    StopListening();
}

}  // namespace game
