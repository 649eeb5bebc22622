#include "game/core/Progress.h"

#include "engine/analytics/Analytics.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

ENGINE_REGISTER(Progress)

void Progress::Reflect(engine::Reflector<Progress>& r) {
    r.MethodFn<int>("SetLevelProgress", [](Progress&, int level) {
         SetLevelProgress(level);
     }).MethodFn("ResetProgress", [](Progress&) { ResetProgress(); });
}

int Progress::levelProgress() {
    if (!cached_) {
        cache_ = engine::PlayerPrefs::GetInt(kPrefsKey, 0);
        cached_ = true;
    }
    return cache_;
}

void Progress::SetLevelProgress(int newLevelProgress) {
    // Compared with the stored value even when nothing has read it yet: every rise of the
    // stored progress is reported, whoever writes first.
    int stored = levelProgress();
    if (stored == newLevelProgress) return;
    if (stored < newLevelProgress)
        engine::Analytics::CustomEvent(kAnalyticsEvent, {{kAnalyticsLevelId, newLevelProgress}});
    cache_ = newLevelProgress;
    engine::PlayerPrefs::SetInt(kPrefsKey, newLevelProgress);
}

void Progress::ResetProgress() {
    SetLevelProgress(0);
    engine::PlayerPrefs::DeleteAll();
}

void Progress::ResetToDefaults() {
    cached_ = false;
    cache_ = 0;
}

}  // namespace game
