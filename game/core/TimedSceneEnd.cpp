#include "game/core/TimedSceneEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/core/GameScene.h"
#include "game/core/SubSceneState.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(TimedSceneEnd)

void TimedSceneEnd::Reflect(engine::Reflector<TimedSceneEnd>& r) {
    r.Field("time", &TimedSceneEnd::time);
}

void TimedSceneEnd::Awake() {
    scene_ = SubSceneState::Of(this);
    if (!scene_)
        engine::Log::Error("TimedSceneEnd on '" + gameObject()->path() +
                           "' is not inside a sub-scene; it has nothing to end");
}

// Counted from every activation, not only the first: a jump lets the sub-scene settle before
// the story reaches it, and a wait begun then (and dropped when the jump moved on) would
// otherwise never run again.
void TimedSceneEnd::OnEnable() {
    if (scene_) StartRoutine(EndLater());
}

engine::Routine TimedSceneEnd::EndLater() {
    co_await engine::Seconds{time};
    // At the end of the frame, so everything else of this frame still runs in the sub-scene.
    SceneExtensions::DoActionAtEndOfFrame(this, [this] {
        // A visit to let the physics settle is not play: it must not move the story on.
        if (GameScene::isRelaxingPhysics()) return;
        if (SubSceneState* scene = scene_.get()) scene->End();
    });
}

}  // namespace game
