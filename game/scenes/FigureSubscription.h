// A scene script's subscription to one figure's animation ends or animation events, held
// so that leaving the state (or its destruction) removes it, and so that a raise that began
// before the removal no longer reaches the script.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class InteractiveObject;
class SpriteAnimationControllerQueued;

class FigureSubscription {
public:
    using Handler = std::function<void(const std::string&)>;
    enum class Kind { Finished, Event };

    FigureSubscription() = default;
    FigureSubscription(const FigureSubscription&) = delete;
    FigureSubscription& operator=(const FigureSubscription&) = delete;
    ~FigureSubscription() { Stop(); }

    // Replaces any earlier subscription; nothing for a figure without a controller.
    void Listen(InteractiveObject* figure, Kind kind, Handler handler);
    void Stop();
    bool active() const { return static_cast<bool>(*live_); }

private:
    engine::Ref<SpriteAnimationControllerQueued> controller_;
    Kind kind_ = Kind::Finished;
    engine::EventId id_ = 0;
    // Cleared by Stop: a raise that copied the handler list before still calls the handler,
    // which then does nothing.
    std::shared_ptr<bool> live_ = std::make_shared<bool>(false);
};

}  // namespace game
