/*
 * Lays out the row around the point where its first member's walk will end, then waits for that
 * member to settle. Entry queues the walk, derives the row's direction and head position from the
 * queue, places everyone, and subscribes to the controller's shared animation event. When the
 * first member finishes its relaxed clip, the machine goes on to StupsWaitState.
 */
#include "game/scenes/StupsApproachState.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/TransformUtils.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/StupsController.h"
#include "game/scenes/StupsWaitState.h"

namespace game {

ENGINE_REGISTER(StupsApproachState)

void StupsApproachState::Reflect(engine::Reflector<StupsApproachState>& r) {
    r.Field("controller", &StupsApproachState::controller);
}

void StupsApproachState::OnEnterState() {
    // A second entry without an exit in between would otherwise leave the old handler registered
    // and lose its id.
    Unsubscribe();
    StupsController* row = controller.get();
    Character* first = row ? row->At(0) : nullptr;
    if (!first) {
        engine::Log::Error(DebugName() + ": no row to build (controller unset or empty)");
        ObjectFSMState::OnEnterState();
        return;
    }
    for (int i = 0; i < 3; ++i) first->QueueAction("anim-walk-loop-walk");
    first->QueueAction("anim-walk-stop-stupsrelaxed");
    // Read after the stop clip is queued, so it is the facing at the end of the walk and not the
    // present one.
    row->dir = first->queueEndLookDir();
    const float along = row->dir == Direction::Left ? -1.0f : 1.0f;
    const engine::Vec3 head = first->transform()->position() + first->GetQueuedAnimWorldOffset();
    const float spacing = TransformUtils::AnimationPixelsToWorld(kSpacingPixels, 80);
    Character* turned = row->turnedCharacter();
    // Index 0 takes part too: it is put on the head position and gets the relaxed clip whose end
    // the handler waits for. The step after the loop then moves it back.
    for (size_t i = 0; i < row->characters.size(); ++i) {
        Character* c = row->characters[i].get();
        if (!c) continue;
        // With the row facing left, along is -1, so the member at index 3 stands 3 × 2.25 = 6.75
        // units to the left of the head.
        c->transform()->SetPosition(head +
                                    engine::Vec3{static_cast<float>(i) * spacing * along, 0, 0});
        c->QueueAction("anim-stupsrelaxed");
        c->SetLookDir(c == turned ? (along > 0 ? Direction::Left : Direction::Right) : row->dir);
    }
    // Back by its walk still to come, so that the walk ends at the head of the row.
    first->transform()->SetPosition(first->transform()->position() -
                                    first->GetQueuedAnimWorldOffset());
    finishedId_ = row->OnAnimationFinished.Add(
        [this](Character* c, const std::string& anim) { OnAnimationFinished(c, anim); });
    // Remembers the row that issued the id, so removal goes to that one even if controller is
    // changed, and doubles as the sign that a subscription exists.
    subscribedTo_ = row;
    ObjectFSMState::OnEnterState();
}

void StupsApproachState::OnAnimationFinished(Character* character, const std::string& anim) {
    // A raise that began before the state was left still reaches this handler.
    if (!subscribedTo_) return;
    StupsController* row = controller.get();
    // The event carries every member's clips, so both the member and the clip name must match; the
    // first member's walk clips are passed over.
    if (!row || character != row->At(0) || anim != "anim-stupsrelaxed") return;
    if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<StupsWaitState>();
}

void StupsApproachState::OnExitState() {
    Unsubscribe();
    ObjectFSMState::OnExitState();
}

void StupsApproachState::OnDestroy() {
    Unsubscribe();
}

// Clearing both fields makes repeated calls harmless, as when an exit is followed by destruction.
void StupsApproachState::Unsubscribe() {
    if (StupsController* row = subscribedTo_.get()) row->OnAnimationFinished.Remove(finishedId_);
    subscribedTo_ = nullptr;
    finishedId_ = 0;
}

}  // namespace game
