// Ends the fingers' sub-scene: after the tips have touched (the music pauses; with showSnail
// three seconds later), or nine seconds after the start with earlyCut.
#pragma once
#include "engine/core/Component.h"

namespace game {

class FingerController : public engine::Component {
    ENGINE_CLASS(FingerController, engine::Component)
public:
    static constexpr float kSnailSeconds = 3;
    static constexpr float kEarlyCutSeconds = 9;

    // Designer-set.
    bool showSnail = false;
    bool earlyCut = false;
    // Run time: the tips have touched.
    bool collided = false;

    void Collide();

    static void Reflect(engine::Reflector<FingerController>& r);
    void Start() override;

private:
    engine::Routine EarlyCut();
    engine::Routine EndAfterTouch();
    void EndSubScene();
};

}  // namespace game
