// Game time and frame time of the running engine. Scaled values follow timeScale; the real
// ones keep going while the game is paused at time scale 0.
#pragma once

namespace engine::Time {

inline constexpr float kFixedDeltaTime = 0.02f;
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

// Scaled game time since start-up, and of the current frame (the fixed step inside physics).
double time();
float deltaTime();
float unscaledDeltaTime();
double unscaledTime();
float fixedDeltaTime();
double realtimeSinceStartup();
int frameCount();
float timeScale();
void SetTimeScale(float scale);
// Frames per second the loop aims for; -1 leaves it to vsync.
int targetFrameRate();
void SetTargetFrameRate(int fps);
// True while the fixed-step phase runs (deltaTime then reads fixedDeltaTime).
bool inFixedTimeStep();

}  // namespace engine::Time
