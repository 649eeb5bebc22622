/*
 * Takes a sub-scene from its entry to its ending. Entry resets the camera, informs GameScene,
 * applies the kept camera and sound settings and then raises the designer events; exit first
 * copies the live settings back for the next visit. End checks and counts an ending and waits out
 * its delay with input off, after which RunEnding switches the machine above to the target and
 * raises the matching entrance. isEnding covers that wait and blocks further requests.
 */
#include "game/core/SubSceneState.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/audio/AtmoManager.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/StoryEvents.h"
#include "game/input/InputManager.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(SubSceneState)

void SubSceneState::Reflect(engine::Reflector<SubSceneState>& r) {
    r.Field("cameraMaxScale", &SubSceneState::cameraMaxScale)
        .Field("cameraScaleMultiplier", &SubSceneState::cameraScaleMultiplier)
        .Field("sceneScale", &SubSceneState::sceneScale)
        .Field("cameraInverted", &SubSceneState::cameraInverted)
        .Field("atmoType", &SubSceneState::atmoType)
        .Field("atmoVolume", &SubSceneState::atmoVolume)
        .Field("followTarget", &SubSceneState::followTarget)
        .Field("physicsRelaxTime", &SubSceneState::physicsRelaxTime)
        .Field("_showPauseButton", &SubSceneState::showPauseButton_)
        .Field("starts", &SubSceneState::starts)
        .Field("endings", &SubSceneState::endings)
        .MethodFn("End", [](SubSceneState& s) { s.End(); })
        .MethodFn<std::string>("EndByName", [](SubSceneState& s, std::string name) { s.End(name); })
        .Method("ApplySettings", &SubSceneState::ApplySettings)
        .Method("SaveSettings", &SubSceneState::SaveSettings);
}

namespace {
void SetInputEnabled(bool enabled) {
    if (InputManager* input = Game::input()) input->inputEnabled = enabled;
}
}  // namespace

SubSceneState* SubSceneState::Of(const engine::Component* component) {
    return component ? component->GetComponentInParent<SubSceneState>() : nullptr;
}

// The default is the first ending in the list, whatever its name, so the order in data matters.
void SubSceneState::End() {
    if (endings.empty()) throw engine::Error("No Ending found");
    End(endings.front());
}

// The first match decides: if it is disabled or used up, a later ending of the same name is not
// tried. Such a refusal is silent, whereas an unknown name throws.
void SubSceneState::End(const std::string& endName) {
    for (SceneEnd& e : endings)
        if (e.name == endName) {
            End(e);
            return;
        }
    throw engine::Error("Ending '" + endName + "' not found");
}

// The refusals come first, so a refused request leaves the count, isEnding and input untouched.
void SubSceneState::End(SceneEnd& endDef) {
    // One ending per visit: a second request while the first waits would switch twice and
    // use up the second ending's count.
    if (isEnding) return;
    if (!endDef.enabled) return;
    // With maxCount 1 the first request compares 0 + 1 with 1 and passes; the second compares 1 +
    // 1 and is refused.
    if (endDef.maxCount > 0 && endDef.currentCount + 1 > endDef.maxCount) return;
    if (endDef.delay != 0 && !gameObject()->activeInHierarchy()) {
        // The wait runs on this sub-scene and could never start: input would stay off.
        engine::Log::Warning("SubSceneState '" + gameObject()->path() + "': ending '" +
                             endDef.name +
                             "' has a delay but the sub-scene is not active; "
                             "the request is refused");
        return;
    }
    endDef.currentCount += 1;
    isEnding = true;
    // RunEnding switches input on again, also when the target's entry throws.
    SetInputEnabled(false);
    StoryEvents::OnEndingTaken().Raise(gameObject()->name, endDef.name);

    // The delayed action gets copies because endDef points into endings, which may change or be
    // gone when the wait is over. The Ref to this sub-scene turns null if it is destroyed
    // meanwhile, and nothing runs then.
    engine::Ref<SubSceneState> self = this;
    engine::Ref<SubSceneState> toState = endDef.toState;
    std::string name = endDef.name;
    SceneExtensions::DelayedAction(this, endDef.delay, [self, toState, name] {
        if (SubSceneState* s = self.get()) s->RunEnding(toState, name);
    });
}

void SubSceneState::RunEnding(engine::Ref<SubSceneState> toState, const std::string& endName) {
    // The wait is over. Cleared here rather than only by the exit: an ending without target
    // leaves nothing, and one asked of a sub-scene that was not the current one exits another.
    isEnding = false;
    SubSceneState* target = toState.get();
    // wasSet() tells a target that has been destroyed from one never assigned; the latter is a
    // normal ending that stays here.
    if (toState.wasSet() && !target)
        engine::Log::Error("SubSceneState '" + gameObject()->path() + "': ending '" + endName +
                           "' leads to a sub-scene that no longer exists; it stays");

    // Looked up before the switch, raised after the target's own entry.
    int start = -1;
    if (target) {
        SceneStart* s = target->GetStartEvent(this, endName);
        // Kept as an index, not a pointer: the target's entry may change its starts list and leave
        // a pointer dangling. For the same reason the range is tested again before the event is
        // raised.
        if (s) start = static_cast<int>(s - target->starts.data());
    }

    ObjectFSM* machine = nullptr;
    if (target) {
        // The search begins at the parent, so a machine on the sub-scene's own object is not
        // mistaken for the one that holds it.
        engine::Transform* parent = transform()->parent();
        machine = parent ? parent->gameObject()->GetComponentInParent<ObjectFSM>() : nullptr;
        if (!machine)
            engine::Log::Error("SubSceneState '" + gameObject()->path() +
                               "': no ObjectFSM above it to switch to '" +
                               target->gameObject()->path() + "'");
    }
    if (machine) {
        try {
            machine->SetState(target);
        } catch (...) {
            // A broken entry of the target must not leave the player without input.
            SetInputEnabled(true);
            throw;
        }
    }
    // Switched on before the entrance event, so whatever that event does to input stands.
    SetInputEnabled(true);
    if (target && start >= 0 && start < static_cast<int>(target->starts.size()))
        target->starts[start].onEnterState.Invoke();
}

// The first match wins: an entrance with an empty name listed ahead of a named one for the same
// fromState hides it.
SceneStart* SubSceneState::GetStartEvent(const SubSceneState* fromState,
                                         const std::string& eventName) {
    for (SceneStart& s : starts)
        if ((s.name == eventName || s.name.empty()) && s.fromState.get() == fromState) return &s;
    return nullptr;
}

// Holding the left shift key shows the button even where data hides it.
bool SubSceneState::showPauseButton() const {
    return engine::Input::GetKey(engine::Key::LeftShift) || showPauseButton_;
}

// The camera and the sound are handled apart, so a missing one does not keep the other from being
// set.
void SubSceneState::ApplySettings() {
    if (MainCamera* camera = GameScene::mainCamera()) {
        camera->SetMaxScale(cameraMaxScale);
        camera->SetScaleMultiplier(cameraScaleMultiplier);
        camera->SetSceneScale(sceneScale);
        camera->SetIsInverted(cameraInverted);
        engine::Vec3 at = camera->transform()->position();
        // Only x and y are kept per sub-scene; the camera's own z is preserved.
        camera->transform()->SetPosition({cameraPosition.x, cameraPosition.y, at.z});
        camera->SetFollowTarget(followTarget.get());
    }
    if (AtmoManager* atmo = GameScene::atmoManager()) {
        atmo->SetActiveAtmo(atmoType);
        atmo->UpdateAtmo();
        atmo->SetVolume(atmoVolume);
    }
}

// The counterpart of ApplySettings. It overwrites the values loaded from data, so after the first
// exit a new visit starts from how the last one ended.
void SubSceneState::SaveSettings() {
    // Not while the story scene is being torn down.
    if (!GameScene::instance()) return;
    MainCamera* camera = GameScene::mainCamera();
    AtmoManager* atmo = GameScene::atmoManager();
    if (camera) {
        sceneScale = camera->sceneScale();
        cameraMaxScale = camera->maxScale();
        cameraScaleMultiplier = camera->scaleMultiplier();
        cameraInverted = MainCamera::isInverted();
    }
    if (atmo) atmoType = atmo->activeAtmo();
    if (camera) {
        followTarget = camera->followTarget;
        engine::Vec3 at = camera->transform()->position();
        cameraPosition = {at.x, at.y};
    }
    if (atmo) atmoVolume = atmo->volume();
}

// The resets must precede ApplySettings, or they would undo the position it sets. The base call
// comes after it, so designer events can override the applied settings.
void SubSceneState::OnEnterState() {
    if (MainCamera* camera = GameScene::mainCamera()) {
        camera->ResetPosition();
        camera->ResetCamera();
    }
    GameScene::SceneEntered(this);
    ApplySettings();
    ObjectFSMState::OnEnterState();
    // Entries made while physics is being relaxed are not reported as story events.
    if (!GameScene::isRelaxingPhysics()) {
        GameScene* scene = GameScene::instance();
        StoryEvents::OnSubSceneEntered().Raise(gameObject()->name,
                                               scene ? scene->LevelOf(this) : -1);
    }
}

void SubSceneState::OnExitState() {
    // Saved before onExit is raised, so what its listeners do to the camera or sound is not
    // remembered.
    SaveSettings();
    // A sub-scene left while an ending was still waiting can be ended again on its next visit.
    isEnding = false;
    ObjectFSMState::OnExitState();
}

}  // namespace game
