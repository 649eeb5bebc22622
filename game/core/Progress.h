// The furthest level reached: kept in the preferences under "levelProgress" and cached after
// the first read; a rise is reported to analytics as "game.levelProgress". The component
// lets designer events set or reset it.
#pragma once
#include "engine/core/Component.h"

namespace game {

class Progress : public engine::Component {
    ENGINE_CLASS(Progress, engine::Component)
public:
    static constexpr const char* kPrefsKey = "levelProgress";
    static constexpr const char* kAnalyticsEvent = "game.levelProgress";
    static constexpr const char* kAnalyticsLevelId = "levelId";
    // Past this level the story counts as finished.
    static constexpr int kLastLevel = 5;

    // The stored progress (0 when none is stored), read once and cached.
    static int levelProgress();
    // Stores the value; a value above the stored one also sends one analytics event with
    // "levelId" = value. Setting the stored value again does nothing.
    static void SetLevelProgress(int newLevelProgress);
    // The player went past the last level.
    static bool finished() { return levelProgress() > kLastLevel; }
    // Progress 0, then every preference is deleted (language and exhibition mode too).
    static void ResetProgress();

    // Forgets the cache, so the next read asks the store (tests make one run per test).
    static void ResetToDefaults();

    static void Reflect(engine::Reflector<Progress>& r);

private:
    static inline bool cached_ = false;
    static inline int cache_ = 0;
};

}  // namespace game
