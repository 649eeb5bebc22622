/*
 * Listens for new touches and makes a swarm for each one that qualifies. Start subscribes to the
 * input manager and OnDestroy unsubscribes; in between, OnStartTouch copies the template and gives
 * the copy its touch and camera, after which the instance runs and removes itself. Update
 * separately switches the camera with the input device. Setup problems go through Report and leave
 * touch handling running.
 */
#include "game/input/TouchFeedbackManager.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "game/camera/FeedbackCam.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/TouchFeedbackInstance.h"

namespace game {

ENGINE_REGISTER(TouchFeedbackManager)

void TouchFeedbackManager::Reflect(engine::Reflector<TouchFeedbackManager>& r) {
    r.Field("targetCamera", &TouchFeedbackManager::targetCamera)
        .Field("template", &TouchFeedbackManager::template_);
}

// The listener captures this, so it must be removed before the component is gone; startTouchId_ is
// kept for that.
void TouchFeedbackManager::Start() {
    InputManager* input = Game::input();
    if (!input) {
        engine::Log::Error(DebugName() + ": no input manager, so touches show no feedback");
        return;
    }
    startTouchId_ =
        input->OnStartTouch.Add([this](const TouchReferencePtr& t) { OnStartTouch(t); });
}

void TouchFeedbackManager::OnDestroy() {
    // 0 means Start never subscribed, for instance because there was no input manager.
    if (startTouchId_ == 0) return;
    if (InputManager* input = Game::input()) input->OnStartTouch.Remove(startTouchId_);
    startTouchId_ = 0;
}

void TouchFeedbackManager::Update() {
    if (engine::Camera* camera = targetCamera.get()) camera->SetEnabled(!Game::useMouseInput());
}

// One flag covers all problems: after the first is logged, a different one stays silent too.
void TouchFeedbackManager::Report(const std::string& problem) {
    // Once: every touch would say the same.
    if (reported_) return;
    reported_ = true;
    engine::Log::Error(DebugName() + ": " + problem + ", so touches show no feedback");
}

// The subscription outlasts disabling the component, hence the check of enabled() here. The camera
// is checked before the template is copied, so a bad camera leaves no stray object.
void TouchFeedbackManager::OnStartTouch(const TouchReferencePtr& touch) {
    // The held mouse button is a touch too (finger -1): it never gets a swarm.
    if (Game::useMouseInput() || !enabled() || !touch ||
        touch->fingerId == InputManager::kMouseFingerId)
        return;
    engine::Camera* camera = targetCamera.get();
    FeedbackCam* feedbackCam = camera ? camera->GetComponent<FeedbackCam>() : nullptr;
    if (!feedbackCam) {
        Report("targetCamera has no FeedbackCam");
        return;
    }
    // Called from the input pass: a broken template must not stop the touches after this one.
    engine::GameObject* copy = nullptr;
    try {
        copy = engine::Instantiate(template_);
    } catch (const engine::Error& e) {
        Report(std::string("the template cannot be made: ") + e.what());
        return;
    }
    auto* instance = copy ? copy->GetComponent<TouchFeedbackInstance>() : nullptr;
    if (!instance) {
        // Without the component nothing would ever remove this copy, and one would pile up with
        // each touch.
        if (copy) engine::Destroy(copy);
        Report("the template has no TouchFeedbackInstance");
        return;
    }
    // Shared, not copied: the instance sees later moves and the end of the touch, and keeps the
    // record alive through its fade.
    instance->touchRef = touch;
    instance->targetCamera = feedbackCam;
}

}  // namespace game
