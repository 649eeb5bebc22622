// A sub-scene of the story: a state of the sub-scene machine on the root object of the
// sub-scene's content. Entering it frames the camera and picks the ambience it was left
// with; it ends through one of its named endings, which locks input, waits, switches to the
// ending's target and raises the target's matching entrance.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "game/audio/AtmoType.h"
#include "game/core/ObjectFSMState.h"
#include "game/core/SceneEnd.h"
#include "game/core/SceneStart.h"

namespace game {

class SubSceneState : public ObjectFSMState {
    ENGINE_CLASS(SubSceneState, ObjectFSMState)
public:
    // Designer-set camera and ambience of the sub-scene; saved back when it is left.
    float cameraMaxScale = 1;
    float cameraScaleMultiplier = 1;
    float sceneScale = 1;
    bool cameraInverted = true;
    AtmoType atmoType = AtmoType::Outside;
    float atmoVolume = 1;
    engine::Ref<engine::Transform> followTarget;
    // Seconds of game time a jump spends here so that the physics settles; 0 = skipped.
    float physicsRelaxTime = 0;
    // Entrances, by the sub-scene and ending this one is entered from.
    std::vector<SceneStart> starts;
    // The ways this sub-scene ends; a new sub-scene has one default ending.
    std::vector<SceneEnd> endings{SceneEnd{}};

    // Run-time: the camera position applied on entry and saved on exit.
    engine::Vec2 cameraPosition;
    // Set while an accepted ending waits for its switch: further requests are refused until
    // the switch runs or the sub-scene is left.
    bool isEnding = false;

    // The nearest sub-scene at or above the component's object; null outside any.
    static SubSceneState* Of(const engine::Component* component);

    // Runs the first ending; throws engine::Error "No Ending found" when there is none.
    void End();
    // Runs the first ending of that name; throws engine::Error "Ending '<name>' not found".
    // Data calls it as "EndByName".
    void End(const std::string& endName);
    // Runs the given ending, unless it is refused (disabled, used up, another ending under
    // way, or a delayed ending asked of an inactive sub-scene). An accepted ending switches
    // input off until its switch has happened; with delay 0 all of it happens in this call.
    void End(SceneEnd& endDef);

    // The first entrance from `fromState` whose name is `eventName` or ""; null if none.
    SceneStart* GetStartEvent(const SubSceneState* fromState, const std::string& eventName);

    // Whether the play screen shows its pause button: true while left Shift is held.
    bool showPauseButton() const;
    // The data's `_showPauseButton` (the light switch's last press hides the button).
    void SetShowPauseButton(bool show) { showPauseButton_ = show; }

    // Camera and ambience from this sub-scene's values, and back.
    void ApplySettings();
    void SaveSettings();

    void OnEnterState() override;
    void OnExitState() override;

    static void Reflect(engine::Reflector<SubSceneState>& r);

private:
    void RunEnding(engine::Ref<SubSceneState> toState, const std::string& endName);

    bool showPauseButton_ = true;
};

}  // namespace game
