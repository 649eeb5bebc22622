/*
 * Ends the enclosing sub-scene by one of two coroutines, a timed cut begun in Start or the
 * sequence that Collide begins, and both finish through EndSubScene.
 */
#include "game/puppets/FingerController.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/audio/MusicPlayer.h"
#include "game/core/SubSceneState.h"

namespace game {

ENGINE_REGISTER(FingerController)

void FingerController::Reflect(engine::Reflector<FingerController>& r) {
    r.Field("showSnail", &FingerController::showSnail).Field("earlyCut", &FingerController::earlyCut);
}

void FingerController::Start() {
    if (earlyCut) StartRoutine(EarlyCut());
}

void FingerController::Collide() {
    // Set before the coroutine starts; FingerTip reads this flag and ignores further contacts, so
    // a touch starts the ending once.
    collided = true;
    StartRoutine(EndAfterTouch());
}

engine::Routine FingerController::EarlyCut() {
    co_await engine::Seconds{kEarlyCutSeconds};
    EndSubScene();
}

engine::Routine FingerController::EndAfterTouch() {
    if (MusicPlayer* music = MusicPlayer::instance()) music->Pause();
    if (showSnail) co_await engine::Seconds{kSnailSeconds};
    EndSubScene();
}

void FingerController::EndSubScene() {
    if (SubSceneState* sub = SubSceneState::Of(this))
        sub->End();
    else
        engine::Log::Error(DebugName() + ": not inside a sub-scene, nothing to end");
}

}  // namespace game
