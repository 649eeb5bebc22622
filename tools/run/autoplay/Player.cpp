/*
 * Drives the game one fixed frame at a time and records what happens. Waits, taps, swipes and
 * drags advance through Step, which runs the engine, charges the frame's CPU time and draw calls
 * to a sub-scene, saves a due picture and throws Stuck when progress stops. Story event handlers,
 * registered for the object's lifetime, append to the entries and endings and reset the progress
 * time; Left, Visits and Taken read those lists. A new entrance therefore ends WaitFor and Drag
 * early, provided MarkVisit has stored the entry count to compare with.
 */
#include "Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/core/StoryEvents.h"

namespace autoplay {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
}

Player::Player(engine::Runtime& runtime, double stuckAfter, float pixelScale)
    : runtime_(runtime), stuckAfter_(stuckAfter), pixelScale_(pixelScale) {
    enteredId_ =
        game::StoryEvents::OnSubSceneEntered().Add([this](const std::string& name, int level) {
            entries_.push_back({name, level, time()});
            // Another entrance within that second moves the due time on, so a sub-scene left
            // sooner gets no picture.
            if (!shotsDir_.empty()) shotDue_ = time() + 1.0;
            lastProgress_ = time();
            std::printf("%9.2f s  entered %s%s\n", time(), name.c_str(),
                        level >= 0 ? (" (level " + std::to_string(level) + ")").c_str() : "");
            // The curtain falls after the credits' last entry: the story is over.
            if (name == "Curtain") storyOver_ = true;
        });
    endedId_ = game::StoryEvents::OnEndingTaken().Add(
        [this](const std::string& from, const std::string& ending) {
            endings_.push_back({from, ending, time()});
            lastProgress_ = time();
            std::printf("%9.2f s  %s ends by '%s'\n", time(), from.c_str(),
                        ending.empty() ? "first" : ending.c_str());
        });
}

Player::~Player() {
    // Both handlers hold a raw this, so they must be gone before the object is.
    game::StoryEvents::OnSubSceneEntered().Remove(enteredId_);
    game::StoryEvents::OnEndingTaken().Remove(endedId_);
}

double Player::time() const {
    return engine::Time::time();
}

namespace {
// CPU time of the calling thread alone, so sleeping or work on other threads adds nothing; 2 s and
// 500000000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

FrameCost& Player::CostOf(const std::string& subScene) {
    for (FrameCost& c : costs_)
        if (c.subScene == subScene) return c;
    // Growing the vector may move its elements, so a returned reference holds only until the next
    // new name is added.
    costs_.push_back({subScene});
    return costs_.back();
}

void Player::Step() {
    // The frame counts for the sub-scene it began in.
    FrameCost& cost = CostOf(current().empty() ? "start" : current());
    const double startedAt = time();
    const double before = ThreadCpuSeconds();
    runtime_.StepFrame(kFrameSeconds);
    const double spent = ThreadCpuSeconds() - before;
    cost.frames += 1;
    cost.cpuSeconds += spent;
    cost.maxCpuSeconds = std::max(cost.maxCpuSeconds, spent);
    if (spent > kFrameSeconds) {
        cost.overBudget += 1;
        if (slow_.size() < 50) slow_.push_back({cost.subScene, startedAt, spent});
    }
    cost.drawCalls += engine::RenderSystem::current().lastFrame().drawCalls();
    if (shotDue_ >= 0 && time() >= shotDue_) {
        // Cleared first, so that one entrance gives one picture.
        shotDue_ = -1;
        char name[160];
        // The number counts entrances from 1: if the third is "Title", the file is 03-Title.png,
        // and a later visit gets a name of its own.
        std::snprintf(name, sizeof name, "%02zu-%s.png", entries_.size(), current().c_str());
        const std::string path = (std::filesystem::path(shotsDir_) / name).string();
        if (!engine::RenderSystem::current().SaveScreenshot(path))
            throw engine::Error("autoplay: cannot save the picture '" + path + "'");
    }
    // Once the story is over no further ending is expected, so the limit no longer applies.
    if (storyOver_ || time() - lastProgress_ <= stuckAfter_) return;
    const std::string where = current().empty() ? "the start" : current();
    char what[200];
    std::snprintf(what, sizeof what, "stuck in %s: no ending within %.0f s (at %.1f s)",
                  where.c_str(), stuckAfter_, time());
    throw Stuck(where, what);
}

void Player::SaveShotsIn(const std::string& dir) {
    // Made before the name is stored: if this throws, pictures stay off.
    std::filesystem::create_directories(dir);
    shotsDir_ = dir;
}

void Player::Wait(float seconds) {
    // Rounded to the nearest frame: 0.1 s is 6 frames, and less than half a frame steps nothing.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrameSeconds)); ++i) Step();
}

bool Player::WaitFor(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame and once more after the last, and ahead of Left,
    // so it wins when both hold.
    for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds); ++i) {
        if (done()) return true;
        if (Left()) return false;
        Step();
    }
    return done();
}

void Player::Down(engine::Vec2 screen) {
    finger_.TouchDown(0, screen);
    down_ = true;
}
void Player::MoveTo(engine::Vec2 screen) {
    finger_.MoveTo(0, screen);
}
void Player::Up() {
    // Lifting with no finger down does nothing, so a caller need not check first.
    if (!down_) return;
    finger_.TouchUp(0);
    down_ = false;
}

void Player::TapScreen(engine::Vec2 screen, float hold) {
    Down(screen);
    Wait(hold);
    Up();
    // A press counts a few frames after the finger is lifted.
    for (int i = 0; i < 3; ++i) Step();
}

void Player::Swipe(engine::Vec2 from, engine::Vec2 to) {
    Down(from);
    Step();
    // Six equal moves, one a frame: from x = 0 to 120 the finger passes 20, 40 and so on up to
    // 120.
    for (int i = 1; i <= 6; ++i) {
        MoveTo(from + (to - from) * (static_cast<float>(i) / 6.0f));
        Step();
    }
    Up();
    Step();
    Step();
}

bool Player::Drag(const std::vector<engine::Vec2>& path, float speed, float hold,
                  const std::function<bool()>& stop) {
    auto stopped = [&] { return (stop && stop()) || Left(); };
    Down(Screen(path.front()));
    Step();
    bool early = false;
    for (size_t i = 1; i < path.size() && !early; ++i) {
        const engine::Vec2 a = path[i - 1], b = path[i];
        // At least one frame a leg, or a very short one would be skipped: 0.05 units at 5 units a
        // second is 0.01 s, which truncates to 0 frames.
        const int frames =
            std::max(1, static_cast<int>((b - a).magnitude() / speed / kFrameSeconds));
        for (int f = 1; f <= frames && !(early = stopped()); ++f) {
            // Converted anew each frame, so the finger stays on the world path even if the camera
            // moves.
            MoveTo(Screen(a + (b - a) * (static_cast<float>(f) / frames)));
            Step();
        }
    }
    for (int i = 0; i < static_cast<int>(std::lround(hold / kFrameSeconds)) && !early; ++i)
        if (!(early = stopped())) Step();
    Up();
    Step();
    return early;
}

engine::Vec2 Player::Screen(engine::Vec2 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::Error("autoplay: no main camera to aim with");
    const engine::Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {p.x, p.y};
}

engine::Transform* Player::TryFind(const std::string& path) {
    engine::GameObject* story = engine::FindRootObject("Story");
    return story ? story->transform()->Find(path) : nullptr;
}

engine::Transform* Player::Find(const std::string& path) {
    engine::Transform* t = TryFind(path);
    if (!t) throw engine::Error("autoplay: the story has no '" + path + "'");
    return t;
}

// Includes the visit under way, so the result is 1 during the first.
int Player::Visits(const std::string& subScene) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.name == subScene; }));
}

bool Player::Taken(const std::string& subScene, const std::string& ending) const {
    return std::any_of(endings_.begin(), endings_.end(), [&](const EndingTaken& e) {
        return e.subScene == subScene && e.ending == ending;
    });
}

}  // namespace autoplay
