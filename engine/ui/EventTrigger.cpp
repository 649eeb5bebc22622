/*
 * Routes a widget's pointer events to the calls stored for them. Entries bound in data and entries
 * added with AddEntry share one list, which Dispatch walks in order, raising those whose event
 * matches.
 */
#include "engine/ui/EventTrigger.h"
#include "engine/data/FieldTraits.h"

namespace engine::ui {

ENGINE_REGISTER(EventTrigger)

void EventTriggerEntry::Reflect(Reflector<EventTriggerEntry>& r) {
    r.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Reflect(Reflector<EventTrigger>& r) {
    r.Field("triggers", &EventTrigger::triggers);
}

EventTriggerEntry& EventTrigger::AddEntry(EventTriggerType type,
                                          std::function<void(PointerEventData*)> action) {
    // The returned reference points into the vector, so adding another entry may leave it
    // dangling.
    EventTriggerEntry& entry = triggers.emplace_back();
    entry.eventID = type;
    entry.callback.AddListener(std::move(action));
    return entry;
}

EventTriggerEntry& EventTrigger::AddEntry(EventTriggerType type, std::function<void()> action) {
    return AddEntry(type, [action = std::move(action)](PointerEventData*) { action(); });
}

void EventTrigger::Dispatch(EventTriggerType type, PointerEventData& e) {
    // A callback may add entries (the list may move): raise copies, counted up front.
    size_t count = triggers.size();
    // Entries added by a callback wait for the next event; the second bound stops the walk if a
    // callback shrinks the list.
    for (size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        DesignerEvent<PointerEventData*> callback = triggers[i].callback;
        callback.Invoke(&e);
    }
}

}  // namespace engine::ui
