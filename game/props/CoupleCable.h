// Ties a cable's plug to the hand of an animated figure: while connected the plug (and with
// it the whole cable) follows the drawing's secondary pivot frame by frame; while a puppet
// takes the figure's place the plug is jointed to the puppet's hand; when the hand lets go
// ("disconnect") the plug is shoved away, the cable's sounds fade, and three seconds later
// cable and plug are gone (hidden). A level can be started again in the same session, so
// the couple's script has it keep the cable's rest as first entered and put everything
// back there on each later entry.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
enum class RigidbodyType2D;
class SliderJoint2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AnimationTemplateInstance;
class Cable;
class SpriteAnimationControllerBase;
class SpriteAnimationRenderer;
struct SpriteAnimationFrame;

class CoupleCable : public engine::Component {
    ENGINE_CLASS(CoupleCable, engine::Component)
public:
    static constexpr float kEndTangentOnConnect = 0.6f;
    static constexpr float kEndTangentSeconds = 2.8f;
    static constexpr float kShoveDistance = 0.2f;
    static constexpr float kShoveDelay = 0.1f;
    static constexpr float kShoveForce = 10000;
    static constexpr float kFadeSeconds = 2.9f;
    static constexpr float kRemoveDelay = 3;
    // How far the plug may sit from the puppet's hand when the hand stops giving way (the
    // puppet is posed back) and still be held; beyond it the hand lets go.
    static constexpr float kTornGap = 0.5f;
    // Figures are drawn at this many pixels a unit when a frame has no sprite to say so.
    static constexpr float kDefaultPixelsPerUnit = 80;

    // Designer-set.
    engine::Ref<SpriteAnimationControllerBase> animationController;
    engine::Ref<SpriteAnimationRenderer> animationRenderer;
    engine::Ref<engine::Rigidbody2D> plug;
    engine::Ref<engine::Transform> plugConnectionPivotAnim;
    engine::Ref<Cable> cable;
    std::vector<engine::Ref<engine::SpriteRenderer>> setBackLayerOnDisconnect;
    // The plug's first and second slider joints when unset, taken on creation.
    engine::Ref<engine::SliderJoint2D> plugFixJoint;
    engine::Ref<engine::SliderJoint2D> plugFixJoint2;
    std::string cableLayerAfterDisconnect;
    int lineSortingOrderOnConnect = 0;
    // The plug follows the animation.
    bool connected = true;

    static void Reflect(engine::Reflector<CoupleCable>& r);

    // "connect" and "disconnect"; other names do nothing.
    void OnAnimationEvent(const std::string& eventName);
    void Connect();
    void Disconnect();
    // Puts the plug, and the cable with it, at the hand of the frame's drawing.
    void OnFrameChanged(const SpriteAnimationFrame* frame);
    void OnTemplateInstantiated(AnimationTemplateInstance* instance);
    void OnTemplateEnd();
    // Called by the couple's script as it enters, before the figures take their puppets:
    // the first time it keeps the plug, the cable's links and its two ends as they lie, with
    // the looks and settings the visit will change; every later time it puts them all back
    // (shown again if they had gone), so the level starts over as it did the first time.
    void EnterVisit();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    struct RestPose {
        engine::Ref<engine::Transform> transform;
        engine::Vec3 localPosition;
        float localRotation = 0;
        engine::Ref<engine::Rigidbody2D> body;
        engine::RigidbodyType2D bodyType{};
    };
    void KeepRest();
    void PutBackToRest();
    void Unsubscribe();
    void SetLine(const std::string& layer, int order) const;
    engine::EventId frameId_ = 0, eventId_ = 0, templateEndId_ = 0, instantiatedId_ = 0;
    engine::Ref<SpriteAnimationControllerBase> subscribedController_;
    engine::Ref<SpriteAnimationRenderer> subscribedRenderer_;
    // The puppet's hand holding the plug was kinematic at the last physics step.
    bool handWasKinematic_ = false;
    // The shove and the removal a disconnect has pending.
    engine::RoutineHandle shove_, removal_;
    // The rest as first entered (see EnterVisit).
    bool hasRest_ = false;
    bool restConnected_ = false;
    float restEndTangent_ = 1;
    std::string restLineLayer_;
    int restLineOrder_ = 0;
    engine::Ref<engine::Transform> restVisualEnd_;
    std::vector<RestPose> restPoses_;
    std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, bool>> restPlugRenderers_;
    std::vector<std::pair<engine::Ref<engine::Collider2D>, bool>> restPlugColliders_;
    std::vector<std::string> restBackLayers_;
    bool restJointsEnabled_[2] = {false, false};
};

}  // namespace game
