/*
 * Plays the fourth person's walk off the chain and hands the camera to it. Entering the state
 * saves the walker's follow height, starts the three figures and queues the rest of the walk,
 * whose last action ends the sub-scene after a delay. In between, the finish of the unplugging
 * walk makes OnFourthFinished move the view over. The delayed and tweened callbacks hold Refs,
 * since their object may be gone when they run.
 */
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
        // Read here because OnFourthFinished overwrites the offset; the rise ends at this height.
        restFollowHeight_ = f->cameraFollowOffset.y;
        f->StartActionImmediately("anim-fourth-unplugged");
        f->QueueAction("anim-fourth-unplugged-walk");
        for (int i = 0; i < kWalkLoops; ++i) f->QueueAction("anim-walk-loop-walk");
        f->QueueAction("anim-walk-door");
        engine::Ref<WalkerUnplugState> self = this;
        f->QueueAction("anim-empty", [self] {
            WalkerUnplugState* s = self.get();
            if (!s) return;
            SceneExtensions::DelayedAction(s, kEndDelay, [self] {
                // Looked up again, as the state may be destroyed during the delay.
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
    // The queued loops and the door walk can finish too; acting on those would restart the rise.
    if (anim != "anim-fourth-unplugged-walk") return;
    Character* f = fourth.get();
    if (!f) return;
    // The view keeps its height as it takes the walker over, then rises to the walker's own
    // framing. The height is the view's, not 0: a sub-scene that stands above the world's
    // origin would otherwise glide the view down to an empty world below it.
    MainCamera* cam = MainCamera::instance();
    const float y = f->transform()->position().y;
    const float viewY = cam ? cam->transform()->position().y : y;
    const float from = viewY - y;
    const float to = restFollowHeight_;
    // With the walker at y -2 and the view at 1, from is 3, so the follow height is -2 + 3 = 1,
    // where the view already is. It is set before the camera takes the walker as its target.
    f->cameraFollowOffset = {0, from, 0};
    if (cam) cam->SetFollowTargetSmooth(f->transform());
    engine::Ref<Character> who = f;
    engine::Tween::CancelAll(f->gameObject());
    engine::Tween::Value(f->gameObject(), from, to, kRiseSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .OnUpdate([who](float v) {
            if (Character* c = who.get()) c->cameraFollowOffset = {0, v, 0};
        });
}

void WalkerUnplugState::OnExitState() {
    // A finish after this state has ended must not move the camera.
    fourthFinished_.Stop();
    ObjectFSMState::OnExitState();
}

}  // namespace game
