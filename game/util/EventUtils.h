// Binding code to a widget's pointer events: a new entry on its event trigger whose
// callback calls the action, with or without the pointer's record.
#pragma once
#include <functional>
#include "engine/ui/EventTrigger.h"

namespace game::EventUtils {

// The action ignores the event data.
void AddEventTrigger(engine::ui::EventTrigger* trigger, std::function<void()> action,
                     engine::ui::EventTriggerType type);
void AddEventTrigger(engine::ui::EventTrigger* trigger,
                     std::function<void(engine::ui::PointerEventData*)> action,
                     engine::ui::EventTriggerType type);

}  // namespace game::EventUtils
