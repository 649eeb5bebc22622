/*
 * Opens the row's scene with its first member lying down, getting up and walking off, and passes
 * on at once. Entry queues the clips and moves the machine to StupsApproachState without waiting
 * for them to play.
 */
#include "game/scenes/StupsGetUpState.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/StupsApproachState.h"
#include "game/scenes/StupsController.h"

namespace game {

ENGINE_REGISTER(StupsGetUpState)

void StupsGetUpState::Reflect(engine::Reflector<StupsGetUpState>& r) {
    r.Field("controller", &StupsGetUpState::controller);
}

void StupsGetUpState::OnEnterState() {
    Character* first = controller ? controller->At(0) : nullptr;
    if (!first) {
        engine::Log::Error(DebugName() + ": no row to start (controller unset or empty)");
        ObjectFSMState::OnEnterState();
        return;
    }
    const Direction from = GameScene::lastSceneDirection;
    // With no previous direction known, the figure faces right.
    first->SetLookDir(from != Direction::None ? from : Direction::Right);
    first->StartActionImmediately("anim-lie");
    first->QueueAction("anim-lie-getup-side");
    first->QueueAction("anim-side-leave-walk");
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(first->transform());
    ObjectFSMState::OnEnterState();
    // The base entry is finished before the machine is told to leave. StupsApproachState appends
    // its walks to the queue, so for the same row they follow the clips set here.
    if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<StupsApproachState>();
}

}  // namespace game
