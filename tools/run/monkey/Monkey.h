// The monkey: random taps, drags, swipes, holds and mouse clicks all over the screen for a
// given virtual time, from a seed, to shake out crashes and logged errors in whatever the
// story reaches. A crash (a fatal signal) is reported with the gesture and the virtual time
// it happened at, so the same seed replays it.
#pragma once
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace monkey {

class MemoryWatch;

struct MonkeySettings {
    double seconds = 600;  // virtual time
    unsigned long long seed = 1;
    int width = 1280, height = 720;  // the screen, in pixels
    MemoryWatch* memory = nullptr;   // sees every frame the monkey steps, when given
};

struct MonkeyResult {
    int gestures = 0;
    std::string lastGesture;
};

MonkeyResult Play(engine::Runtime& runtime, const MonkeySettings& settings);
// The same with frames stepped by `step`, ending early once `stop` holds (the autoplay's
// monkey before each sub-scene's solver).
MonkeyResult Play(const MonkeySettings& settings, const std::function<void()>& step,
                  const std::function<bool()>& stop);

// The peak resident memory of the process so far, in KiB.
long PeakMemoryKiB();

}  // namespace monkey
