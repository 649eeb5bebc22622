/*
 * Answers time queries straight from the current runtime's state and keeps no copy, so a new time
 * scale or target frame rate can be read back at once. During a fixed step, time and deltaTime
 * switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine::Time {
namespace {
const Runtime::TimeState& S() { return Runtime::current().timeState; }
}  // namespace

double time() { return S().inFixedStep ? S().fixedTime : S().time; }
float deltaTime() { return S().inFixedStep ? kFixedDeltaTime : S().deltaTime; }
float unscaledDeltaTime() { return S().unscaledDeltaTime; }
double unscaledTime() { return S().unscaledTime; }
float fixedDeltaTime() { return kFixedDeltaTime; }
double realtimeSinceStartup() { return S().realtime; }
int frameCount() { return S().frameCount; }
float timeScale() { return S().timeScale; }
// Negative scales become 0: -0.5 pauses instead of running time backwards.
void SetTimeScale(float scale) { Runtime::current().timeState.timeScale = scale < 0 ? 0 : scale; }
int targetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRate(int fps) { Runtime::current().timeState.targetFrameRate = fps; }
bool inFixedTimeStep() { return S().inFixedStep; }

}  // namespace engine::Time
