#include "game/core/FrameTickManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/FrameTime.h"

namespace game {

ENGINE_REGISTER(FrameTickManager)

namespace {
// Frame times add up in floating point: five frames of 1/60 s must count as the 1/12 s a
// 12-per-second clock waits for.
constexpr double kTickTimeSlack = 1e-6;
}  // namespace

void FrameTickManager::Reflect(engine::Reflector<FrameTickManager>& r) {
    r.Method("OnSceneWasLoaded", &FrameTickManager::OnSceneWasLoaded);
}

engine::Event<>& FrameTickManager::OnFrameTick() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& FrameTickManager::OnLateFrameTick() {
    static engine::Event<> event;
    return event;
}

void FrameTickManager::FrameTick() {
    // Copies share the subscriber lists; a change made during the tick replaces the list
    // of the event itself, so these two keep the set the tick began with.
    engine::Event<> tick = OnFrameTick();
    engine::Event<> lateTick = OnLateFrameTick();
    time_ += deltaTime();
    lastFrameTickTime_ = FrameTime();
    lastTickFrame_ = engine::Time::frameCount();
    tick.Raise();
    lateTick.Raise();
}

void FrameTickManager::OnSceneWasLoaded() {
    FrameTick();
}

void FrameTickManager::ResetToDefaults() {
    fps = 12;
    frameLoopEnabled = true;
    fastForward = false;
    manualFrameAdvance = false;
    time_ = 0;
    lastFrameTickTime_ = 0;
    lastTickFrame_ = -1;
    OnFrameTick().RemoveAll();
    OnLateFrameTick().RemoveAll();
}

void FrameTickManager::Start() {
    loop_ = StartRoutine(TickLoop(true));
}

void FrameTickManager::OnEnable() {
    // Deactivation ends the loop; coming back picks it up again, waiting for the next tick
    // as usual rather than ticking at once.
    if (wasStarted() && (!loop_.valid() || loop_.isDone())) loop_ = StartRoutine(TickLoop(false));
}

bool FrameTickManager::TickDue() {
    double elapsed = FrameTime() - lastFrameTickTime_;
    return frameLoopEnabled && elapsed + kTickTimeSlack >= deltaTime();
}

bool FrameTickManager::StepKeyDown() {
    return engine::Application::isDevelopmentBuild() && engine::Input::GetKeyDown(engine::Key::T);
}

engine::Routine FrameTickManager::TickLoop(bool tickFirst) {
    bool tick = tickFirst;
    while (true) {
        if (tick && lastTickFrame_ != engine::Time::frameCount()) FrameTick();
        tick = true;
        if (!manualFrameAdvance) {
            bool everyFrame = fastForward;
            co_await engine::NextFrame{};
            if (!everyFrame)
                while (!TickDue()) co_await engine::NextFrame{};
        } else {
            while (manualFrameAdvance && !StepKeyDown()) co_await engine::NextFrame{};
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace game
