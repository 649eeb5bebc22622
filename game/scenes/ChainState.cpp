/*
 * Lets two figures drive each other through their animation events: an "impact" from the single
 * figure plays the loop's answer, and a "chainrestart" from the loop sends the single figure round
 * again. counter tells the first impact from the second, and readyForRestart lets a restart
 * through only after an impact.
 */
#include "game/scenes/ChainState.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/core/SubSceneState.h"

namespace game {

ENGINE_REGISTER(ChainState)

void ChainState::Reflect(engine::Reflector<ChainState>& r) {
    r.Field("counter", &ChainState::counter).Field("readyForRestart", &ChainState::readyForRestart);
}

void ChainState::OnEnterState() {
    ObjectFSMStateOf<Chain>::OnEnterState();
    Chain* chain = target();
    InteractiveObject* single = chain ? chain->singlePlayer.get() : nullptr;
    InteractiveObject* loop = chain ? chain->loop.get() : nullptr;
    if (!single || !loop) {
        engine::Log::Error(DebugName() +
                           ": needs a Chain with 'singlePlayer' and 'loop' on its machine");
        return;
    }
    // Both listeners are in place before any animation starts, so an event raised at the very
    // start is heard.
    single_.Listen(single, [this](const std::string& e) { OnSinglePlayerEvent(e); }, {});
    loop_.Listen(loop, [this](const std::string& e) { OnLoopEvent(e); }, {});
    counter = 0;
    loop->StartActionImmediately("anim-chainpassive");
    if (MainCamera* camera = MainCamera::instance()) camera->SetIsInverted(true);
    single->StartActionImmediately("anim-chaindisconnected-slide-chainwait");
    single->QueueAction("anim-chainwait");
}

void ChainState::OnSinglePlayerEvent(const std::string& eventName) {
    if (eventName != "impact" || !single_.listening()) return;
    Chain* chain = target();
    if (InteractiveObject* loop = chain ? chain->loop.get() : nullptr) {
        loop->QueueAction("anim-chainimpact");
        loop->QueueAction("anim-chainpassive");
    }
    counter += 1;
    // The first impact makes counter 1 and arms the restart below; the second makes it 2 and ends
    // the sub-scene without arming another.
    if (counter >= 2) {
        if (SubSceneState* sub = SubSceneState::Of(this)) sub->End();
        return;
    }
    readyForRestart = true;
}

void ChainState::OnLoopEvent(const std::string& eventName) {
    if (eventName != "chainrestart" || !readyForRestart || !loop_.listening()) return;
    // Cleared at once, so further "chainrestart" events do nothing until the next impact arms it.
    readyForRestart = false;
    Chain* chain = target();
    InteractiveObject* single = chain ? chain->singlePlayer.get() : nullptr;
    if (!single) return;
    single->StartActionImmediately("anim-chainidle");
    // The round closes with the same slide and wait that OnEnterState begins with, which brings
    // the figure back to its chain.
    for (const char* next :
         {"anim-chainidle-puppet-chainidle2", "anim-chainidle2-chaindisconnected",
          "anim-chaindisconnected", "anim-chaindisconnected-slide-chainwait", "anim-chainwait"})
        single->QueueAction(next);
}

void ChainState::OnExitState() {
    // Stopped before the figures are emptied, so the change of animation can't call the handlers
    // during the exit.
    single_.Stop();
    loop_.Stop();
    if (Chain* chain = target()) {
        if (InteractiveObject* loop = chain->loop.get()) loop->StartActionImmediately("anim-empty");
        if (InteractiveObject* single = chain->singlePlayer.get())
            single->StartActionImmediately("anim-empty");
    }
    ObjectFSMStateOf<Chain>::OnExitState();
}

void ChainState::OnDestroy() {
    // The handlers capture this, so they are dropped here too, for a destroy that comes without an
    // exit.
    single_.Stop();
    loop_.Stop();
}

}  // namespace game
