/*
 * Reads two plug pairs and turns them into one picture and one event. UpdateConnected looks at
 * both pairs afresh on each call and stores nothing, so it doesn't matter which pair's event came
 * first.
 */
#include "game/scenes/CableScene5.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(CableScene5)

void CableScene5::Reflect(engine::Reflector<CableScene5>& r) {
    r.Field("topConnection", &CableScene5::topConnection)
        .Field("bottomConnection", &CableScene5::bottomConnection)
        .Field("chainFinished", &CableScene5::chainFinished)
        .Field("onSecondConnected", &CableScene5::onSecondConnected)
        .Method("UpdateConnected", &CableScene5::UpdateConnected)
        .Method("SetChainFinished", &CableScene5::SetChainFinished);
}

void CableScene5::Start() {
    if (!topConnection || !bottomConnection)
        engine::Log::Error("CableScene5 '" + gameObject()->path() +
                           "' needs topConnection and bottomConnection: it never goes on");
}

void CableScene5::UpdateConnected() {
    // Calls before the chain is done are dropped, so a pair joined earlier shows only at the next
    // event.
    if (!chainFinished) return;
    PlugConnectionEvent* top = topConnection.get();
    PlugConnectionEvent* bottom = bottomConnection.get();
    if (!top || !bottom) return;
    if (MainCamera* cam = MainCamera::instance()) cam->SetIsInverted(top->connected || bottom->connected);
    // A pair that is joined but still held inverts the picture without counting here.
    if (top->connectedAndReleased && bottom->connectedAndReleased) onSecondConnected.Invoke();
}

}  // namespace game
