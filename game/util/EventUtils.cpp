/*
 * Adds a callback to an event trigger, through two overloads that differ only in whether the
 * action receives the pointer event data.
 */
#include "game/util/EventUtils.h"

#include "engine/core/Error.h"

namespace game::EventUtils {

void AddEventTrigger(engine::ui::EventTrigger* trigger, std::function<void()> action,
                     engine::ui::EventTriggerType type) {
    // The trigger is dereferenced below, so a null one throws before anything is added.
    if (!trigger) throw engine::Error("AddEventTrigger: no event trigger given");
    trigger->AddEntry(type, std::move(action));
}

void AddEventTrigger(engine::ui::EventTrigger* trigger,
                     std::function<void(engine::ui::PointerEventData*)> action,
                     engine::ui::EventTriggerType type) {
    if (!trigger) throw engine::Error("AddEventTrigger: no event trigger given");
    trigger->AddEntry(type, std::move(action));
}

}  // namespace game::EventUtils
