// The running engine: scenes, systems, time, routines and the frame loop. One frame:
//   1. input  2. fixed steps (pending Starts, FixedUpdate, physics, FixedStep routines)
//   3. pending Starts, Update  4. routines waiting a frame or a time, tweens  5. LateUpdate
//   6. rendering  7. end-of-frame actions and routines, then destruction.
// Exactly one Runtime exists at a time; tests make a fresh one per test.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>
#include "engine/core/Clock.h"
#include "engine/core/Error.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Scene;
struct RoutineState;

class Runtime {
public:
    // With no clock the runtime runs on a virtual clock that moves only by StepFrame.
    Runtime();
    explicit Runtime(std::unique_ptr<Clock> clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // Runs one frame at the clock's current time.
    void RunFrame();
    // Virtual clock: advances it by `seconds`, then runs a frame.
    void StepFrame(float seconds = 1.0f / 60.0f);
    void StepFrames(int frames, float seconds = 1.0f / 60.0f);
    // Frames of `frameSeconds` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
    VirtualClock* virtualClock() const { return virtualClock_; }

    // Raises the quitting notification and unloads every scene; the destructor does it
    // too when it was not called.
    void Shutdown();

    // Systems, looked up by their exact type (in constant time: modules look theirs up on
    // every call).
    template <class S>
    S* GetSystem() const {
        size_t slot = SystemSlot<std::remove_cv_t<S>>();
        return slot < systemsBySlot_.size() ? static_cast<S*>(systemsBySlot_[slot]) : nullptr;
    }
    // With arguments, the system must not exist yet: they would be ignored.
    template <class S, class... A>
    S& GetOrAddSystem(A&&... args) {
        if (S* s = GetSystem<S>()) {
            if constexpr (sizeof...(A) > 0)
                throw Error(std::string("GetOrAddSystem: a ") + typeid(S).name() +
                            " exists already; its construction arguments would be ignored");
            return *s;
        }
        auto owned = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *owned;
        systems_.push_back({std::type_index(typeid(S)), std::move(owned)});
        size_t slot = SystemSlot<S>();
        if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = &ref;
        return ref;
    }
    void ForEachSystem(const std::function<void(System&)>& fn);
    // Background/foreground: time stops while paused.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Scenes. The home scene is the first loaded one; it is made on demand.
    Scene& homeScene();
    Scene& CreateScene(std::string name);
    Scene* FindScene(std::string_view name) const;
    Scene& persistentScene();  // where PersistAcrossScenes moves objects (made on demand)
    Scene* persistentSceneOrNull() const { return persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Runs every exit (OnDisable, OnDestroy) of the scene's objects while all of them are
    // still readable, then frees them.
    void UnloadSceneNow(Scene& scene);

    // Destruction: Destroy takes effect at the end of the frame, DestroyImmediate now.
    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    // An action at the end of this frame, after rendering.
    void DoAtEndOfFrame(std::function<void()> action);

    // Scheduling of routines (used by Component and the coroutine awaiters).
    void ParkRoutine(const std::shared_ptr<RoutineState>& state);
    RoutineState* runningRoutine() const { return runningRoutine_; }
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);

    // Update-list bookkeeping (used by the lifecycle).
    void EnterWorld(Component* c);
    void LeaveWorld(Component* c);

    // Frame clock state, read through engine::Time.
    struct TimeState {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    } timeState;

private:
    // Each system type gets a small number, the first time it is looked up, that indexes
    // systemsBySlot_.
    static size_t NewSystemSlot();
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    struct Parked {
        std::shared_ptr<RoutineState> state;
        uint32_t token;
    };
    enum class Phase { Fixed, Update, Late };

    void RunPendingStarts();
    void CallPhase(Phase phase);
    void FlushUpdateList();
    void RunRoutines(std::vector<Parked>& list, bool (*ready)(const RoutineState&, Runtime&));
    void RunEndOfFrame();
    void ProcessDestroyQueue();
    void CallSystems(void (System::*hook)());

    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    double startTime_ = 0;
    double lastFrameTime_ = 0;
    double accumulator_ = 0;
    long long fixedStepCount_ = 0;
    bool paused_ = false;
    bool shutDown_ = false;

    std::vector<SystemEntry> systems_;  // in the order they were added: the order of the calls
    std::vector<System*> systemsBySlot_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;

    // Components between OnEnable and OnDisable that have an update call, in execution
    // order; holes (null) are compacted after each phase.
    std::vector<Component*> updateList_;
    std::vector<Component*> addedDuringPhase_;
    bool iterating_ = false;
    bool listDirty_ = false;
    std::vector<Ref<Component>> startQueue_;

    std::vector<Parked> frameRoutines_, fixedRoutines_, endOfFrameRoutines_;
    RoutineState* runningRoutine_ = nullptr;
    std::vector<std::function<void()>> endOfFrameActions_;
    std::vector<Ref<Object>> destroyQueue_;
};

// Shorthands for the current runtime.
void Destroy(Object* object);
void DestroyImmediate(Object* object);

}  // namespace engine
