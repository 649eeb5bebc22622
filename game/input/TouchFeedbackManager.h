// Marks every finger on a touch screen with a swarm of particles: one TouchFeedbackInstance
// made from the template for each new touch, drawn by the feedback camera. Nothing is shown
// for the mouse, and the feedback camera is off while a mouse is used.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Instantiate.h"
#include "game/input/TouchReference.h"

namespace engine {
class Camera;
}

namespace game {

class TouchFeedbackManager : public engine::Component {
    ENGINE_CLASS(TouchFeedbackManager, engine::Component)
public:
    // The camera of the FeedbackCam beside it.
    engine::Ref<engine::Camera> targetCamera;
    // One feedback instance: a TouchFeedbackInstance with a particle system among its
    // children.
    engine::TemplateRef template_;

    static void Reflect(engine::Reflector<TouchFeedbackManager>& r);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnStartTouch(const TouchReferencePtr& touch);

private:
    void Report(const std::string& problem);
    engine::EventId startTouchId_ = 0;
    bool reported_ = false;
};

}  // namespace game
