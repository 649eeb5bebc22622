#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;

// Accumulated time is compared with a little slack so that, say, five frames of 1/60 s
// make exactly the 0.0833 s that a 12-per-second clock waits for.
constexpr double kTimeSlack = 1e-7;

bool UpdateCallWanted(const ClassInfo& c) {
    return c.hasUpdate || c.hasLateUpdate || c.hasFixedUpdate;
}
}  // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Runtime::Runtime() : Runtime(nullptr) {}

Runtime::Runtime(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (gCurrent) throw Error("a Runtime already exists; only one can run at a time");
    if (!clock_) {
        auto v = std::make_unique<VirtualClock>();
        virtualClock_ = v.get();
        clock_ = std::move(v);
    }
    startTime_ = lastFrameTime_ = clock_->Now();
    gCurrent = this;
    Application::SetQuitting(false);
}

Runtime::~Runtime() {
    Shutdown();
    systems_.clear();
    gCurrent = nullptr;
}

Runtime& Runtime::current() {
    if (!gCurrent) throw Error("no Runtime is running");
    return *gCurrent;
}

Runtime* Runtime::currentOrNull() { return gCurrent; }

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Application::SetQuitting(true);
    Application::OnQuitting().Raise();
    for (auto& s : systems_) s.system->OnShutdown();
    // Later scenes first: they may use what the home scene holds.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    ProcessDestroyQueue();
    endOfFrameActions_.clear();
    frameRoutines_.clear();
    fixedRoutines_.clear();
    endOfFrameRoutines_.clear();
}

void Runtime::ForEachSystem(const std::function<void(System&)>& fn) {
    for (auto& s : systems_) fn(*s.system);
}

void Runtime::CallSystems(void (System::*hook)()) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        try {
            (systems_[i].system.get()->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine system failed: ") + e.what());
        }
    }
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Time spent in the background does not count as frame time.
    if (!paused) lastFrameTime_ = clock_->Now();
    for (auto& s : systems_) s.system->OnPause(paused);
}

void Runtime::StepFrame(float seconds) {
    if (!virtualClock_) throw Error("StepFrame needs the virtual clock");
    virtualClock_->Advance(seconds);
    RunFrame();
}

void Runtime::StepFrames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) StepFrame(seconds);
}

void Runtime::StepSeconds(float seconds, float frameSeconds) {
    double end = clock_->Now() - startTime_ + seconds - kTimeSlack;
    while (clock_->Now() - startTime_ < end) StepFrame(frameSeconds);
}

void Runtime::RunFrame() {
    if (paused_ || shutDown_) return;
    auto& t = timeState;
    double now = clock_->Now();
    double real = now - lastFrameTime_;
    lastFrameTime_ = now;
    ++t.frameCount;
    t.realtime = now - startTime_;
    t.unscaledDeltaTime = static_cast<float>(std::min(real, double(Time::kMaximumDeltaTime)));
    t.unscaledTime += t.unscaledDeltaTime;
    t.deltaTime = std::min(t.unscaledDeltaTime * t.timeScale, Time::kMaximumDeltaTime);
    t.time += t.deltaTime;

    // 1. input
    CallSystems(&System::OnInput);

    // 2. fixed steps
    accumulator_ += t.deltaTime;
    while (accumulator_ + kTimeSlack >= Time::kFixedDeltaTime) {
        accumulator_ -= Time::kFixedDeltaTime;
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        RunPendingStarts();
        CallPhase(Phase::Fixed);
        for (size_t i = 0; i < systems_.size(); ++i) {
            try {
                systems_[i].system->OnFixedStep(Time::kFixedDeltaTime);
            } catch (const std::exception& e) {
                Log::Error(std::string("physics step failed: ") + e.what());
            }
        }
        ++fixedStepCount_;
        RunRoutines(fixedRoutines_, [](const RoutineState& s, Runtime& rt) {
            return s.parkedAt < rt.fixedStepCount_;
        });
        t.inFixedStep = false;
    }

    // 3. Start, Update
    RunPendingStarts();
    CallPhase(Phase::Update);

    // 4. routines, tweens
    RunRoutines(frameRoutines_, [](const RoutineState& s, Runtime& rt) {
        const auto& ts = rt.timeState;
        if (s.parkedAt >= ts.frameCount) return false;
        switch (s.wait) {
            case RoutineState::Wait::Frame: return true;
            case RoutineState::Wait::Seconds: return ts.time + kTimeSlack >= s.wakeTime;
            case RoutineState::Wait::RealSeconds: return ts.realtime + kTimeSlack >= s.wakeTime;
            case RoutineState::Wait::Until: return s.predicate && s.predicate();
            case RoutineState::Wait::Routine: return !s.awaited || s.awaited->finished();
            default: return true;
        }
    });
    CallSystems(&System::OnAfterUpdate);

    // 5. LateUpdate
    CallPhase(Phase::Late);
    CallSystems(&System::OnAfterLateUpdate);

    // 6. rendering
    CallSystems(&System::OnRender);

    // 7. end of frame, then destruction
    RunEndOfFrame();
    CallSystems(&System::OnEndOfFrame);
    ProcessDestroyQueue();
}

// ---- update lists ----

void Runtime::EnterWorld(Component* c) {
    const ClassInfo& cls = *c->class_;
    if (!c->started_ && !c->startQueued_ && (cls.hasStart || UpdateCallWanted(cls))) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    if (!UpdateCallWanted(cls) || c->listIndex_ != -1) return;
    if (iterating_) {
        c->listIndex_ = -2;
        addedDuringPhase_.push_back(c);
    } else {
        c->listIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
        listDirty_ = true;
    }
}

void Runtime::LeaveWorld(Component* c) {
    if (c->listIndex_ >= 0) {
        updateList_[c->listIndex_] = nullptr;
        listDirty_ = true;
    } else if (c->listIndex_ == -2) {
        std::erase(addedDuringPhase_, c);
    }
    c->listIndex_ = -1;
}

void Runtime::FlushUpdateList() {
    if (!listDirty_ && addedDuringPhase_.empty()) return;
    std::erase(updateList_, nullptr);
    bool added = !addedDuringPhase_.empty();
    updateList_.insert(updateList_.end(), addedDuringPhase_.begin(), addedDuringPhase_.end());
    addedDuringPhase_.clear();
    if (added || listDirty_) {
        std::stable_sort(updateList_.begin(), updateList_.end(), [](Component* a, Component* b) {
            int oa = a->class_->executionOrder, ob = b->class_->executionOrder;
            return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
        });
    }
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->listIndex_ = static_cast<int>(i);
    listDirty_ = false;
}

void Runtime::RunPendingStarts() {
    if (startQueue_.empty()) return;
    FlushUpdateList();
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Component*> ready;
    for (auto& ref : queue)
        if (Component* c = ref.get()) {
            c->startQueued_ = false;
            if (c->inWorld_ && !c->started_) ready.push_back(c);
        }
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        int oa = a->class_->executionOrder, ob = b->class_->executionOrder;
        return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
    });
    for (Component* c : ready) {
        Ref<Component> alive(c);
        if (!alive || !c->inWorld_ || c->started_) continue;
        c->started_ = true;
        if (c->class_->hasStart) Lifecycle::SafeCall(c, "Start", [c] { c->Start(); });
    }
}

void Runtime::CallPhase(Phase phase) {
    FlushUpdateList();
    iterating_ = true;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_ || !c->inWorld_) continue;
        const ClassInfo& cls = *c->class_;
        switch (phase) {
            case Phase::Fixed:
                if (cls.hasFixedUpdate)
                    Lifecycle::SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
            case Phase::Update:
                if (cls.hasUpdate) Lifecycle::SafeCall(c, "Update", [c] { c->Update(); });
                break;
            case Phase::Late:
                if (cls.hasLateUpdate)
                    Lifecycle::SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
        }
    }
    iterating_ = false;
    FlushUpdateList();
}

// ---- routines ----

void Runtime::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished() || !state->handle || state->running) return;
    RoutineState* previous = runningRoutine_;
    runningRoutine_ = state.get();
    state->running = true;
    state->handle.resume();
    state->running = false;
    runningRoutine_ = previous;
    if ((state->done || state->stopped) && state->handle) {
        state->handle.destroy();
        state->handle = nullptr;
    }
}

void Runtime::ParkRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->stopped) return;
    ++state->token;
    Parked entry{state, state->token};
    switch (state->wait) {
        case RoutineState::Wait::Fixed:
            state->parkedAt = fixedStepCount_;
            fixedRoutines_.push_back(entry);
            break;
        case RoutineState::Wait::EndOfFrame:
            state->parkedAt = timeState.frameCount;
            endOfFrameRoutines_.push_back(entry);
            break;
        default:
            state->parkedAt = timeState.frameCount;
            frameRoutines_.push_back(entry);
            break;
    }
}

void Runtime::RunRoutines(std::vector<Parked>& list,
                          bool (*ready)(const RoutineState&, Runtime&)) {
    if (list.empty()) return;
    std::vector<Parked> pass = std::move(list);
    list.clear();
    std::vector<Parked> waiting;
    for (auto& p : pass) {
        RoutineState& s = *p.state;
        if (p.token != s.token || s.finished() || !s.handle) continue;  // stale or gone
        if (ready(s, *this))
            ResumeRoutine(p.state);
        else
            waiting.push_back(std::move(p));
    }
    // Those still waiting keep their place ahead of the ones parked during this pass.
    waiting.insert(waiting.end(), std::make_move_iterator(list.begin()),
                   std::make_move_iterator(list.end()));
    list = std::move(waiting);
}

void Runtime::RunEndOfFrame() {
    // Actions and routines queued while this runs wait for the next frame's end.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& a : actions) {
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error(std::string("end-of-frame action failed: ") + e.what());
        }
    }
    RunRoutines(endOfFrameRoutines_, [](const RoutineState& s, Runtime& rt) {
        return s.parkedAt <= rt.timeState.frameCount;
    });
}

void Runtime::DoAtEndOfFrame(std::function<void()> action) {
    endOfFrameActions_.push_back(std::move(action));
}

// ---- scenes ----

Scene& Runtime::homeScene() {
    for (auto& s : scenes_)
        if (s.get() != persistent_) return *s;
    return CreateScene("Home");
}

Scene& Runtime::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return *scenes_.back();
}

Scene* Runtime::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& Runtime::persistentScene() {
    if (!persistent_) persistent_ = &CreateScene("PersistAcrossScenes");
    return *persistent_;
}

void Runtime::UnloadSceneNow(Scene& scene) {
    // Every exit first, while every object of the scene can still be read ...
    for (size_t i = 0; i < scene.roots_.size(); ++i) Lifecycle::RunExits(scene.roots_[i].get());
    scene.loaded_ = false;
    // ... then free them all.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    if (persistent_ == &scene) persistent_ = nullptr;
    while (!scene.roots_.empty()) scene.roots_.pop_back();
}

// ---- destruction ----

void Runtime::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroying_) return;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw Error("Destroy: the Transform of '" + c->gameObject()->path() +
                        "' cannot be destroyed alone; destroy its object");
        if (c->destroying_) return;
    } else {
        throw Error("Destroy: '" + object->name + "' is an asset; assets live for the whole run");
    }
    destroyQueue_.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Lifecycle::RunExits(go);
        Lifecycle::Free(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw Error("DestroyImmediate: the Transform of '" + c->gameObject()->path() +
                        "' cannot be destroyed alone; destroy its object");
        Lifecycle::RunExits(c);
        Lifecycle::Free(c);
    } else {
        throw Error("DestroyImmediate: '" + object->name + "' is an asset");
    }
}

void Runtime::ProcessDestroyQueue() {
    // Exits may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
}

void Destroy(Object* object) { Runtime::current().Destroy(object); }
void DestroyImmediate(Object* object) { Runtime::current().DestroyImmediate(object); }

}  // namespace engine
