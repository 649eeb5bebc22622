#include "game/core/DebugInput.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/FrameTickManager.h"
#include "game/core/SubSceneState.h"

namespace game {

ENGINE_REGISTER(DebugInput)

void DebugInput::Reflect(engine::Reflector<DebugInput>&) {}

void DebugInput::Update() {
    using engine::Key;
    using engine::Input::GetKey;
    using engine::Input::GetKeyDown;
    using engine::Input::GetKeyUp;
    if (!engine::Application::isDevelopmentBuild()) return;

    // Further presses step the clock: the frame clock itself reads T while it waits.
    if (GetKeyDown(Key::T)) FrameTickManager::manualFrameAdvance = true;
    if (GetKeyDown(Key::Escape)) FrameTickManager::manualFrameAdvance = false;
    // Only the current sub-scene is active, so the first active one found is it.
    if (GetKeyDown(Key::Space))
        if (SubSceneState* scene = engine::FindObjectOfType<SubSceneState>()) scene->End();

    FrameTickManager::fastForward = GetKey(Key::F);
    if (GetKeyDown(Key::F)) engine::Time::SetTimeScale(kFastForwardTimeScale);
    if (GetKeyUp(Key::F)) engine::Time::SetTimeScale(1);
}

}  // namespace game
