// The autoplay's hands and eyes: it steps the game a frame at a time on the virtual clock,
// sends touches only through the input layer (as a finger on the glass would), finds the
// story's objects by their path under the story's root, and keeps the journal of sub-scenes
// entered and endings taken. A solver plays one visit of a sub-scene with it.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
class Runtime;
}

namespace autoplay {

// No ending (nor entrance) came within the allowed time; names the sub-scene it was in.
struct Stuck : std::runtime_error {
    Stuck(const std::string& subScene, const std::string& what)
        : std::runtime_error(what), subScene(subScene) {}
    std::string subScene;
};

struct Entry {
    std::string name;
    int level;
    double time;
};
// What the frames of one sub-scene cost, over all its visits.
struct FrameCost {
    std::string subScene;
    int frames = 0;
    double cpuSeconds = 0;     // the main thread's CPU time, summed
    double maxCpuSeconds = 0;  // of the dearest frame
    long drawCalls = 0;        // summed
    int overBudget = 0;        // frames above the 16.7 ms of a 60 Hz frame
};

// A frame whose main-thread CPU went over the 16.7 ms of a 60 Hz frame: a hitch a player sees.
struct SlowFrame {
    std::string subScene;
    double time;  // virtual, at the frame's start
    double cpuSeconds;
};

struct EndingTaken {
    std::string subScene, ending;
    double time;
};

class Player {
public:
    // `stuckAfter`: virtual seconds without an ending or entrance before the run counts as
    // stuck. `pixelScale`: screen pixels per pixel of a 640 × 360 screen, for the distances
    // of taps and swipes, which the game reads in pixels.
    Player(engine::Runtime& runtime, double stuckAfter, float pixelScale);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One frame of 1/60 s; throws Stuck when nothing has ended for too long.
    void Step();
    void Wait(float seconds);
    // Steps until `done` holds or `seconds` pass (or the sub-scene is left); true when held.
    bool WaitFor(const std::function<bool()>& done, float seconds);
    // Steps until the sub-scene is left or `seconds` pass: the story's own time after a move.
    void WaitToLeave(float seconds) {
        WaitFor([] { return false; }, seconds);
    }

    // Input, in screen pixels from the bottom left.
    void TapScreen(engine::Vec2 screen, float hold = 0.1f);
    void TapWorld(engine::Vec2 world) { TapScreen(Screen(world)); }
    void Swipe(engine::Vec2 from, engine::Vec2 to);
    void Down(engine::Vec2 screen);
    void MoveTo(engine::Vec2 screen);
    void Up();
    bool fingerDown() const { return down_; }
    // A finger along the world points at `speed` units a second, held `hold` seconds at
    // the end and lifted; lifted early in the first frame where `stop` holds (true then).
    bool Drag(const std::vector<engine::Vec2>& path, float speed, float hold,
              const std::function<bool()>& stop = {});
    static engine::Vec2 Screen(engine::Vec2 world);
    float px(float pixels) const { return pixels * pixelScale_; }

    // The story's objects: by path under the story's root; Find throws naming what is
    // missing, TryFind gives null.
    static engine::Transform* TryFind(const std::string& path);
    static engine::Transform* Find(const std::string& path);
    template <class T>
    static T* Get(const std::string& path) {
        T* c = Find(path)->GetComponent<T>();
        if (!c) throw engine::Error("autoplay: '" + path + "' has no " + T::kClassName);
        return c;
    }
    // The first T in the subtree of `path`, inactive ones included.
    template <class T>
    static T* Within(const std::string& path) {
        T* c = Find(path)->gameObject()->template GetComponentInChildren<T>(true);
        if (!c) throw engine::Error("autoplay: nothing under '" + path + "' is a " + T::kClassName);
        return c;
    }
    // A world point of a sub-scene, given in the sub-scene's own frame.
    static engine::Vec2 In(const std::string& subScene, engine::Vec2 local) {
        return Find(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }

    // The journal.
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<EndingTaken>& endings() const { return endings_; }
    std::string current() const { return entries_.empty() ? "" : entries_.back().name; }
    int Visits(const std::string& subScene) const;
    bool Taken(const std::string& subScene, const std::string& ending) const;
    // The sub-scene has changed since the solver began (MarkVisit is called before it).
    void MarkVisit() { visitEntry_ = entries_.size(); }
    bool Left() const { return entries_.size() != visitEntry_; }
    // The whole story is played: the credits ended into the curtain.
    bool storyOver() const { return storyOver_; }
    double time() const;
    // The cost of the frames stepped, per sub-scene in the order first entered; the frames
    // before the first entrance count under "start".
    const std::vector<FrameCost>& frameCosts() const { return costs_; }
    // The first slow frames (up to 50), in order.
    const std::vector<SlowFrame>& slowFrames() const { return slow_; }
    // A picture of each sub-scene a second after it is entered, as NN-<name>.png in `dir`
    // (made when missing); needs the real renderer.
    void SaveShotsIn(const std::string& dir);

private:
    FrameCost& CostOf(const std::string& subScene);

    engine::Runtime& runtime_;
    engine::ScriptedInput finger_;
    double stuckAfter_;
    float pixelScale_;
    bool down_ = false;
    std::vector<Entry> entries_;
    std::vector<EndingTaken> endings_;
    std::vector<FrameCost> costs_;
    std::vector<SlowFrame> slow_;
    size_t visitEntry_ = 0;
    double lastProgress_ = 0;  // virtual time of the last entrance or ending
    bool storyOver_ = false;
    std::string shotsDir_;
    double shotDue_ = -1;  // virtual time of the next picture, or -1

    int enteredId_ = 0, endedId_ = 0;
};

}  // namespace autoplay
