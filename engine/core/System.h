// A module that takes part in the frame (physics, rendering, audio, input, tweens). The
// runtime calls each hook at its place in the frame, systems in the order they were added.
#pragma once

namespace engine {

class System {
public:
    virtual ~System() = default;
    // 1. platform events become this frame's input
    virtual void OnInput() {}
    // 2. after the FixedUpdates of one fixed step: the physics step and its calls
    virtual void OnFixedStep(float fixedDeltaTime) {}
    // 4. after the routine pass: tweens
    virtual void OnAfterUpdate() {}
    // 5. after LateUpdate: sound positions and anything that reads final transforms
    virtual void OnAfterLateUpdate() {}
    // 6. drawing
    virtual void OnRender() {}
    // 7. after end-of-frame routines, before destruction
    virtual void OnEndOfFrame() {}
    // The app went to the background (true) or came back (false).
    virtual void OnPause(bool paused) {}
    // Before every scene is unloaded at shutdown.
    virtual void OnShutdown() {}
};

}  // namespace engine
