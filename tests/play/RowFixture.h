// The row of people in the story scene, started as the app starts the story and reached as
// a player reaches it (the button's press), drawn by the real GLES3 renderer headless and
// played with a finger: taps on people, found on the screen where they are drawn.
#pragma once
#include <gmock/gmock.h>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "engine/analytics/Analytics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/camera/ScreenManager.h"
#include "game/characters/Character.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/Progress.h"
#include "game/core/StoryEvents.h"
#include "game/gui/GUIStartGame.h"
#include "game/puppets/PuppetLegs.h"
#include "game/scenes/StupsController.h"
#include "game/scenes/StupsWaitState.h"
#include "tests/play/StoryWindowTest.h"

class RowPlayTest : public playtest::StoryWindowTest {
protected:
    static constexpr int kWidth = playtest::kWidth, kHeight = playtest::kHeight;
    static constexpr float kFrame = playtest::kFrame;
    static constexpr int kFirstStart = -1;

    // Starts the story as the app does: at `level` as a level button asks for it, or, with
    // kFirstStart, from the stored progress as the start screen does.
    explicit RowPlayTest(int level = 1, std::string shotPrefix = "row_")
        : shotPrefix_(std::move(shotPrefix)) {
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        game::GUIStartGame::sceneIdToLoad = level;
        engine::SceneManager::LoadScene("boot");
        runtime.StepFrames(2);  // the bootstrap loads the story on its first frame
        Wait(0.5f);
    }
    ~RowPlayTest() override {
        game::StoryEvents::OnSubSceneEntered().Remove(entered_);
        game::StoryEvents::OnEndingTaken().Remove(ending_);
    }

    static engine::Transform* Prop(const std::string& path) {
        engine::Transform* t = engine::FindRootObject("Story")->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    template <class T>
    static T* PropComponent(const std::string& path) {
        engine::Transform* t = Prop(path);
        return t ? t->GetComponent<T>() : nullptr;
    }
    static game::StupsController* Row() {
        return PropComponent<game::StupsController>("Row/People/Script");
    }
    static game::StupsWaitState* WaitState() {
        return PropComponent<game::StupsWaitState>("Row/People/Script/Wait");
    }
    static game::ObjectFSM* RowMachine() {
        return PropComponent<game::ObjectFSM>("Row/People/Script");
    }
    static engine::Vec2 Screen(engine::Vec2 world) {
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }

    void TapAt(engine::Vec2 screen) {
        finger.TouchDown(0, screen);
        runtime.StepFrame(kFrame);
        finger.TouchUp(0);
        runtime.StepFrame(kFrame);
    }
    // A finger along the world points at `speed` units per second, held at the end for
    // `hold` seconds and lifted.
    void Drag(const std::vector<engine::Vec2>& path, float speed, float hold) {
        DragUntil(path, speed, hold, [] { return false; });
    }
    // The same, lifted early in the first frame where `stop` holds; true when it held.
    bool DragUntil(const std::vector<engine::Vec2>& path, float speed, float hold,
                   const std::function<bool()>& stop) {
        finger.TouchDown(0, Screen(path.front()));
        runtime.StepFrame(kFrame);
        bool stopped = false;
        for (size_t i = 1; i < path.size() && !stopped; ++i) {
            const engine::Vec2 a = path[i - 1], b = path[i];
            const int frames = std::max(1, static_cast<int>((b - a).magnitude() / speed / kFrame));
            for (int f = 1; f <= frames && !(stopped = stop()); ++f) {
                finger.MoveTo(0, Screen(a + (b - a) * (static_cast<float>(f) / frames)));
                runtime.StepFrame(kFrame);
            }
        }
        for (int i = 0; i < static_cast<int>(std::lround(hold / kFrame)) && !stopped; ++i) {
            stopped = stop();
            if (!stopped) runtime.StepFrame(kFrame);
        }
        finger.TouchUp(0);
        runtime.StepFrame(kFrame);
        return stopped;
    }
    // A world point of a sub-scene, given in the sub-scene's own frame.
    static engine::Vec2 In(const std::string& subScene, engine::Vec2 local) {
        return Prop(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }
    // Where a person would tap `c`: the middle of its drawing, or, where a neighbour's
    // drawing covers that, the nearest point of its own.
    static engine::Vec2 TapPoint(const game::Character* c) {
        const engine::Rect r = c->screenRect();
        engine::Vec2 best{r.x + r.width / 2, r.y + r.height / 2};
        game::StupsController* row = Row();
        for (int step = 0; step <= 10; ++step)
            for (float side : {1.0f, -1.0f}) {
                const engine::Vec2 p{r.x + r.width / 2 + side * r.width * 0.045f * step, best.y};
                bool covered = false;
                for (const auto& other : row->characters) {
                    if (other.get() == c) break;  // the row checks its people in list order
                    const engine::Rect o = other->screenRect();
                    covered |= p.x >= o.x && p.x < o.xMax() && p.y >= o.y && p.y < o.yMax();
                }
                if (!covered) return p;
            }
        return best;
    }
    void Tap(const game::Character* c) { TapAt(TapPoint(c)); }
    // The active person is ready for the next tap.
    static bool ChainIdle() {
        game::StupsController* row = Row();
        game::Character* active = row->activeCharacter();
        return active && !active->IsBusy() && (!row->lastTouched() || row->lastTouched() == active);
    }
    static bool OnScreen(const game::Character* c) {
        const engine::Rect r = c->screenRect();
        const float mid = r.x + r.width / 2;
        return r.width > 0 && mid > 0 && mid < kWidth;
    }
    // Taps, as a player does, the furthest person on the screen toward index `goal` (but not
    // past it), whenever the chain has stopped, until `done` or `seconds` have passed.
    bool PlayToward(int goal, const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            game::StupsController* row = Row();
            if (ChainIdle()) {
                const int from = row->IndexOf(row->activeCharacter());
                const int step = goal >= from ? 1 : -1;
                game::Character* pick = nullptr;
                for (int k = from + step; k != goal + step; k += step) {
                    game::Character* c = row->At(k);
                    if (c && OnScreen(c) && !IsLying(c)) pick = c;
                }
                if (pick) {
                    Tap(pick);
                    continue;
                }
            }
            runtime.StepFrame(kFrame);
        }
        return done();
    }
    // Where everyone is and what they do, for failure messages.
    static std::string Describe() {
        game::StupsController* row = Row();
        std::string out = "active " + std::to_string(row->IndexOf(row->activeCharacter())) +
                          ", aimed at " + std::to_string(row->IndexOf(row->lastTouched())) + "\n";
        for (size_t i = 0; i < row->characters.size(); ++i) {
            game::Character* c = row->characters[i].get();
            const engine::Rect r = c->screenRect();
            out += std::to_string(i) + ": x " + std::to_string(c->transform()->position().x) +
                   " screen " + std::to_string(static_cast<int>(r.x)) + "+" +
                   std::to_string(static_cast<int>(r.width)) + " " + c->currentAction() + " -> " +
                   c->queueEndAction() + (c->isFlipped() ? " facing right" : " facing left") +
                   (c->IsBusy() ? " busy" : "") + "\n";
        }
        return out;
    }
    // After the hit cut the active one faces the bodies: each tap on the one in front of it
    // knocks that one down, until `done` or `seconds` have passed.
    bool KnockDownInFront(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            if (ChainIdle()) {
                game::Character* n = Row()->activeCharacter()->nextPlayerInViewDir();
                if (n && !IsLying(n) && OnScreen(n)) {
                    Tap(n);
                    continue;
                }
            }
            runtime.StepFrame(kFrame);
        }
        return done();
    }
    static bool IsLying(const game::Character* c) {
        return c->queueEndAction().rfind("anim-lie", 0) == 0;
    }
    bool Ended(const std::string& name) const {
        return std::find(endings.begin(), endings.end(), name) != endings.end();
    }
    // From the start of the story to the row: the button sub-scene and its press.
    void EnterRowFromTheButton() {
        game::GameScene::SetScene(2);
        Wait(0.5f);
        PressButton();
        Wait(1.2f);
    }
    void PressButton() {
        engine::Transform* button = Prop("Button");
        const engine::Vec3 p = button->TransformPoint({-2.4f, 0.6f, 0});
        TapAt(Screen({p.x, p.y}));
    }
    // The wait state is current and the first person stands ready.
    bool RowReady() {
        return WaitFor(
            [] {
                game::ObjectFSM* fsm = RowMachine();
                return fsm && fsm->currentState() == WaitState() && ChainIdle();
            },
            20);
    }
    // The couple sub-scenes ("Couple By Day", "Night Couple"): a man's drawn legs have
    // reached their last step, or his puppet has already gone.
    static bool Stands(const std::string& scene, const std::string& man) {
        auto* figure = PropComponent<game::InteractiveObject>(scene + "/" + man);
        if (!figure || figure->currentAction().empty()) return false;
        if (figure->currentAction().find("-puppet") == std::string::npos) return true;
        auto* legs = figure->gameObject()->GetComponentInChildren<game::PuppetLegs>();
        return legs && legs->maxReached();
    }
    // Drags the loose plug of the man's cable away from him, to the left, and holds it there,
    // until his legs have reached their last step (or `tries` drags have been made).
    bool PullUntilStanding(const std::string& scene, const std::string& man, int tries = 6) {
        for (int i = 0; i < tries && !Stands(scene, man) && entered.back() == scene; ++i) {
            auto* plug = PropComponent<engine::Rigidbody2D>(scene + "/" + man + " Pull Plug");
            if (!plug) return false;
            const engine::Vec2 at = plug->position();
            auto stood = [&] {
                return entered.back() != scene || (Stands(scene, "Left") && Stands(scene, "Right"));
            };
            if (DragUntil({at, at + engine::Vec2{-2.5f, 0.3f}, at + engine::Vec2{-4.5f, 0.4f}}, 3,
                          2.0f, stood))
                return true;
            WaitFor([&] { return Stands(scene, man); }, 1.0f);
        }
        return Stands(scene, man);
    }
    // Both cables pulled in turns until both men stand at once (a man who stood can be pulled
    // off his last step again while the other one is pulled).
    bool PullBothUntilStanding(const std::string& scene) {
        // By night the sub-scene ends the moment both stand.
        auto done = [&] {
            return entered.back() != scene || (Stands(scene, "Left") && Stands(scene, "Right"));
        };
        for (int round = 0; round < 6 && !done(); ++round) {
            PullUntilStanding(scene, "Right");
            if (!done()) PullUntilStanding(scene, "Left");
        }
        return done();
    }
    // The row's night cut: the night couple, both cables pulled until both men stand, and
    // back into the row.
    bool PlayNightCouple() {
        if (!WaitFor([this] { return entered.back() == "Night Couple"; }, 3)) return false;
        if (!PullBothUntilStanding("Night Couple")) return false;
        return WaitFor([this] { return entered.back() == "Row"; }, 4);
    }
    engine::Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = engine::RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / (shotPrefix_ + name + ".png")).string());
        return *image;
    }

    engine::ScriptedInput finger;
    std::string shotPrefix_;
    std::vector<std::string> entered, endings;
    engine::EventId entered_ = 0, ending_ = 0;
};
