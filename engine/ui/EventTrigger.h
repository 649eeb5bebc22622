// Pointer events of one widget bound to calls: each entry names an event (down, up, enter,
// exit, click) and holds the calls bound in data plus listeners code adds, which receive
// the pointer's record.
#pragma once
#include <functional>
#include <vector>
#include "engine/data/DesignerEvent.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

struct EventTriggerEntry {
    ENGINE_STRUCT(EventTriggerEntry)
    EventTriggerType eventID = EventTriggerType::PointerClick;
    DesignerEvent<PointerEventData*> callback;
    static void Reflect(Reflector<EventTriggerEntry>& r);
};

class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
    ENGINE_CLASS(EventTrigger, Component)
public:
    std::vector<EventTriggerEntry> triggers;

    static void Reflect(Reflector<EventTrigger>& r);

    // Appends an entry for `type` whose callback calls `action`; returns the entry.
    EventTriggerEntry& AddEntry(EventTriggerType type,
                                std::function<void(PointerEventData*)> action);
    EventTriggerEntry& AddEntry(EventTriggerType type, std::function<void()> action);

    void OnPointerEnter(PointerEventData& e) override {
        Dispatch(EventTriggerType::PointerEnter, e);
    }
    void OnPointerExit(PointerEventData& e) override { Dispatch(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Dispatch(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Dispatch(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override {
        Dispatch(EventTriggerType::PointerClick, e);
    }

private:
    void Dispatch(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::EventTriggerType,
                  {engine::ui::EventTriggerType::PointerEnter, "PointerEnter"},
                  {engine::ui::EventTriggerType::PointerExit, "PointerExit"},
                  {engine::ui::EventTriggerType::PointerDown, "PointerDown"},
                  {engine::ui::EventTriggerType::PointerUp, "PointerUp"},
                  {engine::ui::EventTriggerType::PointerClick, "PointerClick"})
