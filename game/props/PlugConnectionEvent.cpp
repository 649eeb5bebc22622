/*
 * Listens to four events on each of two plugs and compares the pair's state with the flags it last
 * stored, so its own events fire only when a flag changes. Start adds the listeners and records
 * what is needed to remove them, ReleasedChanged and Changed recompute one flag each, and
 * OnDestroy takes the listeners off again.
 */
#include "game/props/PlugConnectionEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(PlugConnectionEvent)

void PlugConnectionEvent::Reflect(engine::Reflector<PlugConnectionEvent>& r) {
    r.Field("plug1", &PlugConnectionEvent::plug1)
        .Field("plug2", &PlugConnectionEvent::plug2)
        .Field("onReleaseConnected", &PlugConnectionEvent::onReleaseConnected)
        .Field("onReleaseDisconnected", &PlugConnectionEvent::onReleaseDisconnected)
        .Field("onConnect", &PlugConnectionEvent::onConnect)
        .Field("onDisconnect", &PlugConnectionEvent::onDisconnect);
}

void PlugConnectionEvent::Start() {
    if (!plug1 || !plug2) {
        engine::Log::Error("PlugConnectionEvent '" + gameObject()->path() +
                           "' needs both plug1 and plug2: it raises nothing");
        return;
    }
    engine::Ref<PlugConnectionEvent> self = this;
    auto subscribe = [&](Plug* plug, engine::DesignerEvent<> Plug::*event,
                         void (PlugConnectionEvent::*step)()) {
        // The listener looks its Ref up on each call, so a call that comes when this component is
        // gone does nothing.
        engine::EventId id = (plug->*event).AddListener([self, step] {
            if (PlugConnectionEvent* e = self.get()) (e->*step)();
        });
        subscriptions_.push_back({plug, event, id});
    };
    for (Plug* plug : {plug1.get(), plug2.get()}) {
        subscribe(plug, &Plug::OnReleasePlugged, &PlugConnectionEvent::ReleasedChanged);
        subscribe(plug, &Plug::OnReleaseUnplugged, &PlugConnectionEvent::ReleasedChanged);
        subscribe(plug, &Plug::OnPlug, &PlugConnectionEvent::Changed);
        subscribe(plug, &Plug::OnUnplug, &PlugConnectionEvent::Changed);
    }
}

void PlugConnectionEvent::OnDestroy() {
    for (Subscription& s : subscriptions_)
        if (Plug* plug = s.plug.get()) (plug->*s.event).RemoveListener(s.id);
    subscriptions_.clear();
}

void PlugConnectionEvent::ReleasedChanged() {
    Plug* p1 = plug1.get();
    // Asking plug1 alone is enough, as partners point to each other.
    bool now = p1 && plug2 && p1->plugged.get() == plug2.get();
    bool was = connectedAndReleased;
    // The flag first: listeners (a script weighing two pairs) read it when told.
    connectedAndReleased = now;
    // Both plugs may report the same change: the first call flips the flag, the second finds was
    // equal to now and stays silent.
    if (now && !was) onReleaseConnected.Invoke();
    if (!now && was) onReleaseDisconnected.Invoke();
}

void PlugConnectionEvent::Changed() {
    Plug* p1 = plug1.get();
    // isPluggedOrFixed is also true for a plug joined to some third one, so closestPluggable must
    // name plug2 as well.
    bool now = p1 && plug2 && p1->closestPluggable.get() == plug2.get() && p1->isPluggedOrFixed();
    bool was = connected;
    connected = now;
    if (now && !was) onConnect.Invoke();
    if (!now && was) onDisconnect.Invoke();
}

}  // namespace game
