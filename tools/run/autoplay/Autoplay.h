// The autoplay: plays the story from the start screen to the end of the credits, handing
// each sub-scene to its solver, on the virtual clock and as fast as the machine steps it.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include "Player.h"

namespace engine {
class Runtime;
}
namespace monkey {
class MemoryWatch;
}

namespace autoplay {

struct AutoplaySettings {
    double stuckAfter = 120;  // virtual seconds without an ending before giving up
    float pixelScale = 1;     // screen pixels per pixel of a 640 × 360 screen
    std::string shotsDir;     // when given, a picture of each sub-scene a second after entry
    // When above 0, random gestures for this long in each visit before its solver plays:
    // the solvers then start from whatever the monkey left, and every sub-scene is shaken.
    double monkeySeconds = 0;
    unsigned long long seed = 1;
    int screenWidth = 1280, screenHeight = 720;
    monkey::MemoryWatch* memory = nullptr;  // handed to the monkey of each visit
    // When the program started: the wait for the first interactive frame counts from there.
    // Unset, from the call.
    std::optional<std::chrono::steady_clock::time_point> startedAt;
};

struct AutoplayResult {
    bool finished = false;  // the credits ended and the level menu opened
    std::string stuckIn;    // the sub-scene it got stuck in, when it did
    std::string message;    // what went wrong, when something did
    double seconds = 0;     // virtual time played
    std::vector<FrameCost> frameCosts;
    std::vector<SlowFrame> slowFrames;
    // Wall time from the program's start (or the call) to the first frame after the first
    // sub-scene was entered: what a player waits from the start to a story that answers.
    double startToInteractiveSeconds = 0;
    double storyLoadSeconds = 0;  // wall time of the frame that loaded the story scene
    int monkeyGestures = 0;
};

// Plays the loaded story in `runtime`. Bad data a solver needs (a missing object) is
// reported in the result's message, naming the sub-scene; nothing is thrown.
AutoplayResult PlayStory(engine::Runtime& runtime, const AutoplaySettings& settings);

}  // namespace autoplay
