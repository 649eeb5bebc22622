#include "game/scenes/WalkerUnplugState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(WalkerUnplugState)

void WalkerUnplugState::Reflect(engine::Reflector<WalkerUnplugState>& r) {
    r.Field("couple", &WalkerUnplugState::couple)
        .Field("third", &WalkerUnplugState::third)
        .Field("fourth", &WalkerUnplugState::fourth);
}

void WalkerUnplugState::OnEnterState() {
    fourthFinished_.Listen(fourth.get(), FigureSubscription::Kind::Finished,
                           [this](const std::string& a) { OnFourthFinished(a); });
    if (InteractiveObject* c = couple.get()) c->StartActionImmediately("anim-couple-plugged");
    if (InteractiveObject* t = third.get()) t->StartActionImmediately("anim-third-plugged");
    if (Character* f = fourth.get()) {
        f->StartActionImmediately("anim-fourth-unplugged");
        f->QueueAction("anim-fourth-unplugged-walk");
        for (int i = 0; i < kWalkLoops; ++i) f->QueueAction("anim-walk-loop-walk");
        f->QueueAction("anim-walk-door");
        engine::Ref<WalkerUnplugState> self = this;
        f->QueueAction("anim-empty", [self] {
            WalkerUnplugState* s = self.get();
            if (!s) return;
            SceneExtensions::DelayedAction(s, kEndDelay, [self] {
                if (WalkerUnplugState* s2 = self.get()) EndSubScene(s2, "door-exit");
            });
        });
        if (SpriteAnimationRenderer* r = f->animationRenderer.get())
            if (engine::SpriteRenderer* main = r->mainRenderer.get())
                main->sortingLayerName = "Front2";
    }
    ObjectFSMState::OnEnterState();
}

void WalkerUnplugState::OnFourthFinished(const std::string& anim) {
    if (anim != "anim-fourth-unplugged-walk") return;
    Character* f = fourth.get();
    if (!f) return;
    // The view stays at height 0 as it takes the walker over, then rises to its height.
    const float y = f->transform()->position().y;
    f->cameraFollowOffset = {0, -y, 0};
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTargetSmooth(f->transform());
    engine::Ref<Character> who = f;
    engine::Tween::CancelAll(f->gameObject());
    engine::Tween::Value(f->gameObject(), -y, 0, kRiseSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .OnUpdate([who](float v) {
            if (Character* c = who.get()) c->cameraFollowOffset = {0, v, 0};
        });
}

void WalkerUnplugState::OnExitState() {
    fourthFinished_.Stop();
    ObjectFSMState::OnExitState();
}

}  // namespace game
