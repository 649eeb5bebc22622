/*
 * Each accessor creates its event on first use and returns that same instance afterwards, so
 * raisers and listeners share it.
 */
#include "game/core/StoryEvents.h"

namespace game::StoryEvents {

engine::Event<const std::string&, int>& OnSubSceneEntered() {
    static engine::Event<const std::string&, int> event;
    return event;
}

engine::Event<const std::string&, const std::string&>& OnEndingTaken() {
    static engine::Event<const std::string&, const std::string&> event;
    return event;
}

}  // namespace game::StoryEvents
