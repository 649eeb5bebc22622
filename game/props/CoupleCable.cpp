/*
 * Hands a cable's plug between the hand drawn in an animation, the hand of an instantiated puppet,
 * and free physics. While connected, each frame change puts the plug at the drawn hand and carries
 * the links along. A puppet's arrival ties the plug to its hand with two slider joints, which the
 * template's end switches off. Disconnect lets the plug go and starts a delayed push and a delayed
 * hiding. EnterVisit records the arrangement on its first successful call and restores it on later
 * ones, so that first call has to come before play has disturbed anything.
 */
#include "game/props/CoupleCable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/CompoundSprite.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationFrame.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/props/Cable.h"
#include "game/props/CableItem.h"
#include "game/props/Line.h"
#include "game/puppets/PuppetCableConnectionPoint.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(CoupleCable)

void CoupleCable::Reflect(engine::Reflector<CoupleCable>& r) {
    r.Field("animationController", &CoupleCable::animationController)
        .Field("animationRenderer", &CoupleCable::animationRenderer)
        .Field("plug", &CoupleCable::plug)
        .Field("plugConnectionPivotAnim", &CoupleCable::plugConnectionPivotAnim)
        .Field("cable", &CoupleCable::cable)
        .Field("setBackLayerOnDisconnect", &CoupleCable::setBackLayerOnDisconnect)
        .Field("plugFixJoint", &CoupleCable::plugFixJoint)
        .Field("plugFixJoint2", &CoupleCable::plugFixJoint2)
        .Field("cableLayerAfterDisconnect", &CoupleCable::cableLayerAfterDisconnect)
        .Field("lineSortingOrderOnConnect", &CoupleCable::lineSortingOrderOnConnect)
        .Field("connected", &CoupleCable::connected)
        .MethodFn<std::string>("OnAnimationEvent",
                               [](CoupleCable& c, std::string e) { c.OnAnimationEvent(e); })
        .Method("Connect", &CoupleCable::Connect)
        .Method("Disconnect", &CoupleCable::Disconnect);
}

void CoupleCable::Awake() {
    if (engine::Transform* marker = plugConnectionPivotAnim.get())
        marker->gameObject()->SetActive(false);
    if (engine::Rigidbody2D* body = plug.get()) {
        // Unset joints are filled from the plug's sliders in component order, the first for
        // plugFixJoint and the second for plugFixJoint2.
        std::vector<engine::SliderJoint2D*> sliders =
            body->gameObject()->GetComponents<engine::SliderJoint2D>();
        if (!plugFixJoint && !sliders.empty()) plugFixJoint = sliders[0];
        if (!plugFixJoint2 && sliders.size() > 1) plugFixJoint2 = sliders[1];
    }
    if (!plug || !cable || !plugFixJoint || !plugFixJoint2)
        engine::Log::Error("CoupleCable " + gameObject()->path() +
                           ": needs its plug (with two slider joints) and its cable");
    if (SpriteAnimationControllerBase* c = animationController.get()) {
        // These callbacks capture this directly, so they must be removed in OnDestroy; otherwise a
        // later frame change would call into a destroyed object.
        frameId_ =
            c->OnFrameChanged.Add([this](const SpriteAnimationFrame* f) { OnFrameChanged(f); });
        eventId_ = c->OnAnimationEvent.Add([this](const std::string& e) { OnAnimationEvent(e); });
        templateEndId_ = c->OnTemplateEnd.Add([this] { OnTemplateEnd(); });
        // Remembered separately from the designer field, so Unsubscribe gives the ids back to the
        // controller that issued them.
        subscribedController_ = c;
    }
    if (SpriteAnimationRenderer* r = animationRenderer.get()) {
        instantiatedId_ = r->OnTemplateInstantiated.Add(
            [this](AnimationTemplateInstance* i) { OnTemplateInstantiated(i); });
        subscribedRenderer_ = r;
    }
}

void CoupleCable::OnDestroy() {
    Unsubscribe();
}

void CoupleCable::Unsubscribe() {
    if (SpriteAnimationControllerBase* c = subscribedController_.get()) {
        c->OnFrameChanged.Remove(frameId_);
        c->OnAnimationEvent.Remove(eventId_);
        c->OnTemplateEnd.Remove(templateEndId_);
    }
    if (SpriteAnimationRenderer* r = subscribedRenderer_.get())
        r->OnTemplateInstantiated.Remove(instantiatedId_);
    subscribedController_ = nullptr;
    subscribedRenderer_ = nullptr;
}

void CoupleCable::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "connect")
        Connect();
    else if (eventName == "disconnect")
        Disconnect();
}

void CoupleCable::SetLine(const std::string& layer, int order) const {
    if (Cable* c = cable.get())
        if (Line* line = c->GetComponent<Line>()) {
            line->sortingLayer = layer;
            line->sortingOrder = order;
        }
}

void CoupleCable::Connect() {
    connected = true;
    // A kinematic body does not yield to forces, so the cable's pull cannot drag the plug out of
    // the drawn hand.
    if (engine::Rigidbody2D* body = plug.get())
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    if (engine::Transform* marker = plugConnectionPivotAnim.get())
        marker->gameObject()->SetActive(true);
    SetLine("Default", lineSortingOrderOnConnect);
    // Takes up the current drawing at once instead of waiting for the next frame change. It needs
    // connected to be true already, since OnFrameChanged returns early without it.
    if (SpriteAnimationControllerBase* c = animationController.get())
        OnFrameChanged(c->currentFrame());
    if (Cable* c = cable.get()) {
        engine::Ref<Cable> target = c;
        // Stops the tween of an earlier Connect, so that two of them never write endTangentLength
        // at the same time.
        engine::Tween::CancelAll(gameObject());
        engine::Tween::Value(gameObject(), c->endTangentLength, kEndTangentOnConnect,
                             kEndTangentSeconds)
            .SetEase(engine::Ease::Linear)
            .OnUpdate([target](float v) {
                if (Cable* t = target.get()) t->endTangentLength = v;
            });
    }
}

void CoupleCable::OnFrameChanged(const SpriteAnimationFrame* frame) {
    if (!frame || !connected) return;
    const CompoundSprite* drawing = frame->compoundSprite.get();
    engine::Rigidbody2D* body = plug.get();
    SpriteAnimationRenderer* renderer = animationRenderer.get();
    if (!drawing || !body || !renderer) return;
    const engine::Sprite* sprite = drawing->sprite.get();
    const float ppu =
        sprite && sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : kDefaultPixelsPerUnit;
    // The hand's place is an offset in pixels from the renderer's position. At 100 pixels per unit
    // an offset of (50, 20) becomes (0.5, 0.2), or (-0.5, 0.2) when the figure is flipped.
    engine::Vec2 pixels = drawing->secondaryPivotOffset;
    // A mirrored figure mirrors the hand's place, not its angle.
    if (renderer->isFlipped()) pixels.x = -pixels.x;
    const engine::Vec3 target = renderer->transform()->position() + engine::Vec3(pixels / ppu);
    // The plug is turned half a circle from the drawn angle: 30 gives 210.
    const float angle = drawing->secondaryPivotAngle + 180;
    // Must be measured before the plug is moved below; afterwards it would be zero and the links
    // would stay behind.
    const engine::Vec3 delta = target - body->transform()->position();
    // The whole cable moves with the hand; physics takes over again between frames.
    if (Cable* c = cable.get())
        for (const engine::Ref<CableItem>& link : c->cableItems)
            if (CableItem* l = link.get()) {
                l->transform()->Translate(delta);
                if (engine::Rigidbody2D* lb = l->rb2d.get())
                    lb->SetPosition(l->transform()->position().xy());
            }
    body->transform()->SetPositionAndRotation(target, angle);
    body->SetPosition(target.xy());
    body->SetRotation(angle);
    // Speed left from earlier physics steps would carry the plug away from the hand before the
    // next drawing places it.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    if (engine::Transform* marker = plugConnectionPivotAnim.get()) marker->SetPosition(target);
}

// Releases the plug in stages: it is shown and nudged now, pushed by physics as the sound starts
// to fade after kShoveDelay, and hidden together with the cable after kRemoveDelay. Clearing
// connected first keeps later frame changes from pulling it back to the hand.
void CoupleCable::Disconnect() {
    connected = false;
    engine::Rigidbody2D* body = plug.get();
    if (body) {
        engine::GameObject* plugObject = body->gameObject();
        for (engine::SpriteRenderer* r :
             plugObject->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->SetEnabled(true);
        for (engine::Collider2D* c : plugObject->GetComponentsInChildren<engine::Collider2D>(true))
            c->SetEnabled(true);
        body->transform()->Translate(body->transform()->right() * kShoveDistance);
    }
    if (engine::Transform* marker = plugConnectionPivotAnim.get())
        marker->gameObject()->SetActive(false);
    for (const engine::Ref<engine::SpriteRenderer>& r : setBackLayerOnDisconnect)
        if (r) r->sortingLayerName = "Back";
    if (Cable* c = cable.get())
        if (Line* line = c->GetComponent<Line>()) line->sortingLayer = cableLayerAfterDisconnect;
    engine::Ref<CoupleCable> self = this;
    // The handle is kept so that PutBackToRest can stop this stage if a new visit begins before it
    // has run.
    shove_ = SceneExtensions::DelayedAction(this, kShoveDelay, [self] {
        CoupleCable* s = self.get();
        if (!s) return;
        if (engine::Rigidbody2D* b = s->plug.get()) {
            // Has to come before the force, which would not move a kinematic body.
            b->SetBodyType(engine::RigidbodyType2D::Dynamic);
            b->AddForce((b->transform()->right() * kShoveForce).xy());
        }
        if (Cable* c = s->cable.get()) c->FadeOutSounds(kFadeSeconds);
    });
    // Hidden, not destroyed: a later visit of the level shows them again.
    removal_ = SceneExtensions::DelayedAction(this, kRemoveDelay, [self] {
        CoupleCable* s = self.get();
        if (!s) return;
        if (Cable* c = s->cable.get()) c->gameObject()->SetActive(false);
        if (engine::Rigidbody2D* b = s->plug.get()) b->gameObject()->SetActive(false);
    });
}

void CoupleCable::OnTemplateInstantiated(AnimationTemplateInstance* instance) {
    if (!instance) return;
    auto* point = instance->gameObject()->GetComponentInChildren<PuppetCableConnectionPoint>(true);
    engine::Rigidbody2D* connection = point ? point->connectionBody.get() : nullptr;
    // A template without a connection point or without a body on it leaves the plug as it was.
    if (!point || !connection) return;
    const engine::Vec2 anchor = point->LocalAnchor();
    for (engine::SliderJoint2D* joint : {plugFixJoint.get(), plugFixJoint2.get()}) {
        if (!joint) continue;
        // Body and anchor are set before the joint is enabled, so it does not start by pulling
        // towards whatever it was tied to before.
        joint->SetConnectedBody(connection);
        joint->SetConnectedAnchor(anchor);
        joint->SetEnabled(true);
    }
    // The starting value for FixedUpdate, which acts only on a later change: a hand that is
    // kinematic from the outset does not count as having turned so.
    handWasKinematic_ = connection->isKinematic();
    engine::Transform* at =
        point->connectionPoint ? point->connectionPoint.get() : connection->transform();
    if (Cable* c = cable.get()) c->overrideVisualEnd = at;
    if (engine::Rigidbody2D* body = plug.get()) {
        body->MoveRotation(connection->rotation());
        body->MovePosition(at->position().xy());
        // Connect left the plug kinematic, and in that state it would not give way to the sliders.
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
}

// Watches for the step in which the holding hand turns kinematic and then decides once whether the
// plug is still close enough to be held. With the slider disabled or tied to nothing there is no
// hand to watch.
void CoupleCable::FixedUpdate() {
    engine::SliderJoint2D* joint = plugFixJoint.get();
    engine::Rigidbody2D* body = plug.get();
    engine::Rigidbody2D* hand = joint && joint->enabled() ? joint->connectedBody() : nullptr;
    if (!body || !hand) return;
    const bool turnedKinematic = hand->isKinematic() && !handWasKinematic_;
    // Updated before the returns below, so one change is judged in one step only; a hand that
    // stays kinematic is not tested again.
    handWasKinematic_ = hand->isKinematic();
    if (!turnedKinematic) return;
    // A hard pull on the cable can tear the plug off a limp puppet's hand. Once the puppet
    // is posed back its hand no longer gives way, and the sliders would close the gap in
    // one step against the taut cable, flinging plug and links far off: the hand lets go
    // instead, and the drawing's hand takes the plug again when the puppet is gone.
    const engine::Vec2 at =
        hand->transform()->TransformPoint(engine::Vec3(joint->connectedAnchor())).xy();
    // A gap of exactly kTornGap still counts as held.
    if ((at - body->position()).magnitude() <= kTornGap) return;
    // Both sliders have to let go, since either one alone would still pull the plug to the hand.
    for (engine::SliderJoint2D* j : {plugFixJoint.get(), plugFixJoint2.get()})
        if (j) j->SetEnabled(false);
}

// Ends the puppet's hold but leaves the body type alone. If connected is still true, the next
// frame change puts the plug back at the drawn hand.
void CoupleCable::OnTemplateEnd() {
    if (Cable* c = cable.get()) c->overrideVisualEnd = nullptr;
    for (engine::SliderJoint2D* joint : {plugFixJoint.get(), plugFixJoint2.get()})
        if (joint) joint->SetEnabled(false);
}

void CoupleCable::EnterVisit() {
    // KeepRest leaves hasRest_ false when the plug or the cable is missing, so the next visit
    // tries to record again.
    if (hasRest_)
        PutBackToRest();
    else
        KeepRest();
}

// Records what the animation, the puppet and Disconnect change, for PutBackToRest to restore. It
// succeeds once, so the cable must have laid its links by then: links added later are not in the
// record and would not be put back.
void CoupleCable::KeepRest() {
    Cable* c = cable.get();
    engine::Rigidbody2D* body = plug.get();
    if (!c || !body) return;
    hasRest_ = true;
    restConnected_ = connected;
    restEndTangent_ = c->endTangentLength;
    restVisualEnd_ = c->overrideVisualEnd;
    if (Line* line = c->GetComponent<Line>()) {
        restLineLayer_ = line->sortingLayer;
        restLineOrder_ = line->sortingOrder;
    }
    auto keep = [this](engine::Transform* t) {
        if (!t) return;
        // The plug may itself be the cable's start or end item; this keeps it from being recorded
        // twice.
        for (const RestPose& kept : restPoses_)
            if (kept.transform.get() == t) return;
        engine::Rigidbody2D* b = t->GetComponent<engine::Rigidbody2D>();
        // Poses are local, so a part returns to its place under its parent wherever that parent
        // now is. The Dynamic given for a part without a body is only a filler, as the restore
        // skips such parts.
        restPoses_.push_back({t, t->localPosition(), t->localRotation(), b,
                              b ? b->bodyType() : engine::RigidbodyType2D::Dynamic});
    };
    keep(body->transform());
    if (engine::GameObject* start = c->startItem.get()) keep(start->transform());
    if (engine::GameObject* end = c->endItem.get()) keep(end->transform());
    for (const engine::Ref<CableItem>& link : c->cableItems)
        if (CableItem* l = link.get()) keep(l->transform());
    engine::GameObject* plugObject = body->gameObject();
    // Flags are kept one by one because Disconnect enables every renderer and collider of the
    // plug, including those that were off at rest.
    for (engine::SpriteRenderer* r :
         plugObject->GetComponentsInChildren<engine::SpriteRenderer>(true))
        restPlugRenderers_.emplace_back(r, r->enabled());
    for (engine::Collider2D* col : plugObject->GetComponentsInChildren<engine::Collider2D>(true))
        restPlugColliders_.emplace_back(col, col->enabled());
    // A null renderer still gets an entry, which keeps the indices equal to those of
    // setBackLayerOnDisconnect when they are read back.
    for (const engine::Ref<engine::SpriteRenderer>& r : setBackLayerOnDisconnect)
        restBackLayers_.push_back(r ? r->sortingLayerName : "");
    engine::SliderJoint2D* joints[2] = {plugFixJoint.get(), plugFixJoint2.get()};
    for (int i = 0; i < 2; ++i) restJointsEnabled_[i] = joints[i] && joints[i]->enabled();
}

// Brings back the recorded state in a fixed order: first pending actions and tweens are stopped,
// then objects are shown and settings restored, and last come poses, body types and velocities.
// Started the other way round, a leftover action could undo part of it.
void CoupleCable::PutBackToRest() {
    Cable* c = cable.get();
    engine::Rigidbody2D* body = plug.get();
    if (!c || !body) return;
    // What the last visit left pending must not reach into this one.
    for (engine::RoutineHandle* pending : {&shove_, &removal_})
        if (pending->valid() && !pending->isDone()) pending->Stop();
    engine::Tween::CancelAll(gameObject());
    engine::Tween::CancelAll(c->gameObject());
    // Disconnect's last stage hides both of these objects.
    c->gameObject()->SetActive(true);
    body->gameObject()->SetActive(true);
    connected = restConnected_;
    c->endTangentLength = restEndTangent_;
    // Not part of the record: a visit starts at full volume wherever the last fade stopped.
    c->volumeMultiplier = 1;
    c->overrideVisualEnd = restVisualEnd_;
    if (Line* line = c->GetComponent<Line>()) {
        line->sortingLayer = restLineLayer_;
        line->sortingOrder = restLineOrder_;
    }
    for (const auto& [r, enabled] : restPlugRenderers_)
        if (r) r->SetEnabled(enabled);
    for (const auto& [col, enabled] : restPlugColliders_)
        if (col) col->SetEnabled(enabled);
    // Bounded by both lists, in case the designer list has changed length since the recording.
    for (size_t i = 0; i < restBackLayers_.size() && i < setBackLayerOnDisconnect.size(); ++i)
        if (engine::SpriteRenderer* r = setBackLayerOnDisconnect[i].get())
            r->sortingLayerName = restBackLayers_[i];
    engine::SliderJoint2D* joints[2] = {plugFixJoint.get(), plugFixJoint2.get()};
    for (int i = 0; i < 2; ++i)
        if (joints[i]) joints[i]->SetEnabled(restJointsEnabled_[i]);
    // The marker is not recorded either; it goes back to hidden, as Awake leaves it.
    if (engine::Transform* marker = plugConnectionPivotAnim.get())
        marker->gameObject()->SetActive(false);
    // Every part at once, then the bodies after their transforms: the links stay hinged
    // to each other where they lay.
    for (const RestPose& pose : restPoses_) {
        engine::Transform* t = pose.transform.get();
        if (!t) continue;
        t->SetLocalPosition(pose.localPosition);
        t->SetLocalRotation(pose.localRotation);
    }
    for (const RestPose& pose : restPoses_) {
        engine::Rigidbody2D* b = pose.body.get();
        if (!b) continue;
        b->SetBodyType(pose.bodyType);
        // A static body does not move, so it has no velocity to clear; the others would carry the
        // last visit's motion into this one.
        if (pose.bodyType != engine::RigidbodyType2D::Static) {
            b->SetVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
    }
    // Comes after the last pose and body type, so that the bodies take over the complete
    // arrangement and not a half-restored one.
    engine::Rigidbody2D::SyncTransforms();
}

}  // namespace game
