/*
 * Stages one meeting of the pair. On entry the player's whole walk is queued at once, and the NPC
 * is then put where that queue will end, so nothing has to be steered while they move. Update
 * polls both characters and hands over to TalkState when neither is busy. TalkState can lead back
 * here, and `started` is what carries over between visits.
 */
#include "game/dialogue/TalkApproachState.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/camera/TransformUtils.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/dialogue/TalkState.h"

namespace game {

ENGINE_REGISTER(TalkApproachState)

void TalkApproachState::Reflect(engine::Reflector<TalkApproachState>& r) {
    r.Field("player", &TalkApproachState::player)
        .Field("npc", &TalkApproachState::npc)
        .Field("bench", &TalkApproachState::bench)
        .Field("benchOffset", &TalkApproachState::benchOffset);
}

void TalkApproachState::OnEnterState() {
    Character* p = player.get();
    Character* n = npc.get();
    if (!p || !n) {
        engine::Log::Error(DebugName() + ": the player and the NPC must both be set");
        ObjectFSMState::OnEnterState();
        return;
    }
    if (MainCamera* camera = MainCamera::instance()) {
        camera->SetFollowTarget(p->transform());
        camera->SetIsInverted(true);
    }
    n->SetIsFemale(!p->isFemale());

    // On a later visit the walk joins the queue behind the leaving walk TalkState gave the player,
    // instead of breaking it off.
    if (started)
        p->QueueAction("anim-walk-loop-walk");
    else
        p->StartActionImmediately("anim-walk-loop-walk");
    started = true;
    // Starts at 1 because one cycle was given above: 1 + 3 makes the 4 of kWalkCycles.
    for (int i = 1; i < kWalkCycles; ++i) p->QueueAction("anim-walk-loop-walk");
    p->QueueAction("anim-walk-stop-talkpc");
    p->QueueAction("anim-talkpc-switch-talkpc");
    p->QueueAction("anim-talkpc");

    // Read only once the player's queue is complete, since it asks how that queue ends.
    const Direction playerEnd = p->queueEndLookDir();
    n->SetLookDir(playerEnd == Direction::Right ? Direction::Left : Direction::Right);
    n->StartActionImmediately("anim-talknpc");

    if (SpriteAnimationRenderer* r = p->animationRenderer.get())
        r->flipShadow = playerEnd == Direction::Right;
    if (SpriteAnimationRenderer* r = n->animationRenderer.get())
        r->flipShadow = n->lookDir() == Direction::Right;

    const float npcDir = static_cast<float>(static_cast<int>(n->lookDir()));
    // The player's place plus the queued offset is the end of the walk. The NPC's own queued
    // offset is taken off, then 189 / 80, about 2.36 units, against the way the NPC faces.
    const engine::Vec3 place =
        p->transform()->position() + p->GetQueuedAnimWorldOffset() - n->GetQueuedAnimWorldOffset() -
        engine::Vec3{TransformUtils::AnimationPixelsToWorld(distance * npcDir, 80), 0, 0};
    n->transform()->SetPosition(place);
    if (engine::Transform* b = bench.get())
        b->SetPosition(place + engine::Vec3{benchOffset.x * npcDir, benchOffset.y, benchOffset.z});

    ObjectFSMState::OnEnterState();
}

void TalkApproachState::Update() {
    Character* p = player.get();
    Character* n = npc.get();
    if (p && n && !p->IsBusy() && !n->IsBusy())
        if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<TalkState>();
}

}  // namespace game
