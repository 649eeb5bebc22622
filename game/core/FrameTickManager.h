// The animation clock: OnFrameTick, then OnLateFrameTick, a fixed number of times per second
// of game time (12 by default), at most once per engine frame. It pauses, fast-forwards or
// steps by hand (T, development builds); its state is process-wide, the component runs the loop.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace game {

class FrameTickManager : public engine::Component {
    ENGINE_CLASS(FrameTickManager, engine::Component)
public:
    // Ticks per second of game time.
    static inline float fps = 12;
    // While false the loop waits and raises no ticks.
    static inline bool frameLoopEnabled = true;
    // While true the loop ticks once per engine frame, whatever fps and the time scale.
    static inline bool fastForward = false;
    // While true the loop ticks only when the developer presses T.
    static inline bool manualFrameAdvance = false;

    static float deltaTime() { return 1.0f / fps; }
    // The tick clock: the sum of deltaTime over every tick raised so far.
    static double time() { return time_; }
    // Game time at which the latest tick was raised.
    static double lastFrameTickTime() { return lastFrameTickTime_; }

    static engine::Event<>& OnFrameTick();
    static engine::Event<>& OnLateFrameTick();

    // Raises one tick at once. The callbacks of both events are those subscribed when the
    // tick began, even if a callback adds or removes some.
    static void FrameTick();
    // One tick at once; for designer events.
    void OnSceneWasLoaded();

    // Start-up values and no subscribers: for a fresh run (tests make one per test).
    static void ResetToDefaults();

    static void Reflect(engine::Reflector<FrameTickManager>& r);
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine TickLoop(bool tickFirst);
    static bool TickDue();
    static bool StepKeyDown();

    static inline double time_ = 0;
    static inline double lastFrameTickTime_ = 0;
    // Engine frame of the latest tick: the loop never ticks twice in one frame.
    static inline int lastTickFrame_ = -1;
    engine::RoutineHandle loop_;
};

}  // namespace game
