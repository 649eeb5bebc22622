#include "Monkey.h"

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include "MemoryWatch.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace monkey {

namespace {

constexpr float kMonkeyFrame = 1.0f / 60.0f;

// What the monkey is doing, kept ready to be written from a signal handler, which may not
// format or allocate.
char gDoing[256] = "starting";
volatile std::sig_atomic_t gHandling = 0;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
struct sigaction gBefore[std::size(kFatalSignals)];

void OnFatalSignal(int signal) {
    if (!gHandling) {
        gHandling = 1;
        char line[400];
        const char* name = signal == SIGSEGV   ? "SIGSEGV"
                           : signal == SIGABRT ? "SIGABRT"
                           : signal == SIGFPE  ? "SIGFPE"
                           : signal == SIGBUS  ? "SIGBUS"
                                               : "a signal";
        // strcpy and strlen are async-signal-safe in practice; no formatting here.
        std::strcpy(line, "monkey: crashed by ");
        std::strcat(line, name);
        std::strcat(line, " while ");
        std::strcat(line, gDoing);
        std::strcat(line, "\n");
        [[maybe_unused]] auto n = write(STDERR_FILENO, line, std::strlen(line));
    }
    // The handler that was there before (a sanitizer's, which prints its own report) or the
    // default one takes the signal on from here.
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &gBefore[i], nullptr);
    std::raise(signal);
}

class Monkey {
public:
    Monkey(const MonkeySettings& s, std::function<void()> step, std::function<bool()> stop)
        : step_(std::move(step)), stop_(std::move(stop)), settings_(s), random_(s.seed) {}

    MonkeyResult Run() {
        const double end = engine::Time::time() + settings_.seconds;
        while (engine::Time::time() < end && !stop_()) {
            Gesture();
            ++result_.gestures;
        }
        if (down_) finger_.TouchUp(0);
        Step();
        return result_;
    }

private:
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    engine::Vec2 Anywhere() {
        return {Uniform(0, static_cast<float>(settings_.width)),
                Uniform(0, static_cast<float>(settings_.height))};
    }
    void Step() {
        step_();
        if (settings_.memory) settings_.memory->Frame(engine::Time::time());
    }
    // Pauses end early when asked to stop; a gesture under way is finished, so that no
    // touch is left half made.
    void Frames(int n) {
        for (int i = 0; i < n && !stop_(); ++i) Step();
    }
    void Doing(const char* what, engine::Vec2 a, engine::Vec2 b) {
        std::snprintf(gDoing, sizeof gDoing,
                      "%s from (%.0f, %.0f) to (%.0f, %.0f) at %.2f s, seed %llu", what, a.x, a.y,
                      b.x, b.y, engine::Time::time(), settings_.seed);
        result_.lastGesture = gDoing;
    }
    // A finger along a straight line in `frames` frames, lifted at the end unless held.
    void Stroke(engine::Vec2 from, engine::Vec2 to, int frames, bool lift = true) {
        finger_.TouchDown(0, from);
        down_ = true;
        Step();
        for (int f = 1; f <= frames; ++f) {
            finger_.MoveTo(0, from + (to - from) * (static_cast<float>(f) / frames));
            Step();
        }
        if (!lift) return;
        finger_.TouchUp(0);
        down_ = false;
        Step();
    }

    void Gesture() {
        const float kind = Uniform(0, 1);
        const engine::Vec2 a = Anywhere();
        if (kind < 0.40f) {  // a tap
            Doing("tapping", a, a);
            Stroke(a, a, static_cast<int>(Uniform(1, 8)));
        } else if (kind < 0.65f) {  // a drag, slow or quick, sometimes held at its end
            const engine::Vec2 b = Anywhere();
            Doing("dragging", a, b);
            Stroke(a, b, static_cast<int>(Uniform(10, 120)), false);
            Frames(Uniform(0, 1) < 0.3f ? static_cast<int>(Uniform(10, 90)) : 0);
            finger_.TouchUp(0);
            down_ = false;
            Step();
        } else if (kind < 0.80f) {  // a swipe
            const engine::Vec2 b = a + engine::Vec2{Uniform(-400, 400), Uniform(-300, 300)};
            Doing("swiping", a, b);
            Stroke(a, b, static_cast<int>(Uniform(3, 8)));
        } else if (kind < 0.88f) {  // a long hold
            Doing("holding", a, a);
            Stroke(a, a, static_cast<int>(Uniform(30, 240)));
        } else if (kind < 0.94f) {  // the mouse
            Doing("clicking", a, a);
            mouse_.Click(a);
            Step();
        } else {  // nothing for a while: the story plays on by itself
            Doing("waiting", a, a);
            Frames(static_cast<int>(Uniform(30, 300)));
            return;
        }
        Frames(static_cast<int>(Uniform(0, 30)));
    }

    std::function<void()> step_;
    std::function<bool()> stop_;
    MonkeySettings settings_;
    std::mt19937_64 random_;
    engine::ScriptedInput finger_, mouse_;
    bool down_ = false;
    MonkeyResult result_;
};

}  // namespace

MonkeyResult Play(const MonkeySettings& settings, const std::function<void()>& step,
                  const std::function<bool()>& stop) {
    struct sigaction ours {};
    ours.sa_handler = OnFatalSignal;
    sigemptyset(&ours.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &ours, &gBefore[i]);
    // The handlers before come back however the play ends (a stuck autoplay throws).
    struct Restore {
        ~Restore() {
            for (size_t i = 0; i < std::size(kFatalSignals); ++i)
                sigaction(kFatalSignals[i], &gBefore[i], nullptr);
        }
    } restore;
    return Monkey(settings, step, stop).Run();
}

MonkeyResult Play(engine::Runtime& runtime, const MonkeySettings& settings) {
    return Play(
        settings, [&runtime] { runtime.StepFrame(kMonkeyFrame); }, [] { return false; });
}

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace monkey
