// For a device left out for visitors: once someone has played, a long time without input
// restarts the story at the first level. The switch is kept in the preferences; the idle
// time runs on real time, so it also runs in the paused level menu.
#pragma once
#include <optional>
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class ExhibitionMode : public engine::Component {
    ENGINE_CLASS(ExhibitionMode, engine::Component)
public:
    static constexpr const char* kPrefsKey = "exhibitionModeEnabled";

    // Seconds without input after which the story restarts.
    float resetTime = 99;
    float timeSinceLastInput = 0;
    // Someone has played since start-up or since the last restart.
    bool sequenceStarted = false;
    engine::Vec2 lastMousePosition;

    // Stored as 1 (on) or 0 under kPrefsKey; read on first use and cached.
    static bool modeEnabled();
    static void SetModeEnabled(bool value);
    // Forgets the cache, so the next read asks the store (tests, a reset of the preferences).
    static void ResetToDefaults() { cache_.reset(); }

    static void Reflect(engine::Reflector<ExhibitionMode>& r);
    void Start() override;
    void Update() override;

private:
    // Back to the first level: an open confirmation box is answered "no" first, so the next
    // visitor does not find a stranger's question waiting in the level menu.
    void Restart();

    static inline std::optional<bool> cache_;
};

}  // namespace game
