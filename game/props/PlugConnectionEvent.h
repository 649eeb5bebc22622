// Turns the state of one pair of plugs into designer events of its own: connected (close or
// plugged) and disconnected, and connected or disconnected with nobody holding either.
// Scene scripts and sub-scene endings listen to these rather than to the plugs.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "game/props/Plug.h"

namespace game {

class PlugConnectionEvent : public engine::Component {
    ENGINE_CLASS(PlugConnectionEvent, engine::Component)
public:
    engine::Ref<Plug> plug1;
    engine::Ref<Plug> plug2;
    engine::DesignerEvent<> onReleaseConnected;
    engine::DesignerEvent<> onReleaseDisconnected;
    engine::DesignerEvent<> onConnect;
    engine::DesignerEvent<> onDisconnect;
    // Plugged together with neither held, and close or plugged, as of the latest change.
    bool connectedAndReleased = false;
    bool connected = false;

    static void Reflect(engine::Reflector<PlugConnectionEvent>& r);
    void Start() override;
    void OnDestroy() override;

private:
    void ReleasedChanged();
    void Changed();

    struct Subscription {
        engine::Ref<Plug> plug;
        engine::DesignerEvent<> Plug::*event;
        engine::EventId id;
    };
    std::vector<Subscription> subscriptions_;
};

}  // namespace game
