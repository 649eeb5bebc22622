/*
 * Passes text to a sharer that a platform bridge installs; with none installed, ShareText logs a
 * warning and returns false.
 */
#include "engine/platform/TextSharing.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine::Platform {
namespace {
struct State {
    std::function<bool(const std::string&)> sharer;
    bool warned = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool isTextSharingAvailable() {
    return static_cast<bool>(state().sharer);
}

bool ShareText(std::string_view text) {
    State& s = state();
    if (!s.sharer) {
        if (!s.warned)
            Log::Warning(std::string("text sharing is not available on ") +
                         PlatformKindName(kind()));
        s.warned = true;
        return false;
    }
    return s.sharer(std::string(text));
}

void SetTextSharer(std::function<bool(const std::string&)> sharer) {
    state().sharer = std::move(sharer);
    // Every call rearms the warning, so a ShareText after going back to none logs it again.
    state().warned = false;
}

}  // namespace engine::Platform
