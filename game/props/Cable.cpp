/*
 * Builds a cable once and then keeps its curve and sounds up to date. Awake checks the data, lays
 * links along the designed spline, ties them to the two items and finally sets built_, which the
 * enable and late-update steps test before doing anything. The one spline serves two purposes in
 * turn, first as the layout path and then as the drawn curve, so the links must be laid before its
 * points are cleared. The remaining methods act on the finished chain: they switch its bodies
 * between kinematic and dynamic, push it, or fade its volume.
 */
#include "game/props/Cable.h"

#include "engine/core/Error.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"

namespace game {

ENGINE_REGISTER(Cable)

void Cable::Reflect(engine::Reflector<Cable>& r) {
    // Values worked out at run time, such as cableItems and noiseValues, are left out of this
    // list.
    r.Field("itemLength", &Cable::itemLength)
        .Field("noiseScale", &Cable::noiseScale)
        .Field("noiseAmplitude", &Cable::noiseAmplitude)
        .Field("ignoredPointCountAtEnd", &Cable::ignoredPointCountAtEnd)
        .Field("ignoredPointCountAtStart", &Cable::ignoredPointCountAtStart)
        .Field("overrideVisualStart", &Cable::overrideVisualStart)
        .Field("overrideVisualEnd", &Cable::overrideVisualEnd)
        .Field("startTangentLength", &Cable::startTangentLength)
        .Field("endTangentLength", &Cable::endTangentLength)
        .Field("volumeMultiplier", &Cable::volumeMultiplier)
        .Field("startItem", &Cable::startItem)
        .Field("endItem", &Cable::endItem)
        .Field("inbetweenItemTemplate", &Cable::inbetweenItemTemplate)
        .Field("tensionSound", &Cable::tensionSound)
        .Field("moveAirSound", &Cable::moveAirSound)
        .Field("dragSound", &Cable::dragSound)
        .Field("startKinematic", &Cable::startKinematic)
        .Field("setLayerOfParent", &Cable::setLayerOfParent)
        .Field("limitLength", &Cable::limitLength)
        .Method("SetKinematic", &Cable::SetKinematic)
        .Method("SetNotKinematic", &Cable::SetNotKinematic)
        .Method("UnplugWithImpulseCableForce", &Cable::UnplugWithImpulseCableForce)
        .Method("FadeOutSounds", &Cable::FadeOutSounds);
}

void Cable::Awake() {
    // Broken data leaves the cable inert (no links, no sounds) with one error naming it;
    // the rest of the scene goes on.
    CheckData();

    auto* sound = engine::GameObject::Create("Sound pos", transform());
    soundPosition = sound;
    line = GetComponent<engine::BezierSplineComponent>();
    engine::BezierSpline& spline = line->spline();

    engine::HingeJoint2D* startJoint = HingeOf(startItem.get());
    startItemJoint = startJoint;

    // LayLinks walks the curve under these settings, so they must be in place and built before it
    // runs.
    spline.SetReparametrization(engine::SplineReparametrization::Simple);
    spline.SetStepCount(kLayoutStepCount);
    spline.Build();
    LayLinks();

    // From here on the same spline holds the drawn curve, refilled every frame.
    spline.SetReparametrization(engine::SplineReparametrization::None);
    spline.SetStepCount(kDrawStepCount);
    spline.RemoveAllPoints();
    spline.Build();

    auto* startBody = startItem->GetComponent<engine::Rigidbody2D>();
    auto* endBody = endItem->GetComponent<engine::Rigidbody2D>();
    engine::HingeJoint2D* endJoint = HingeOf(endItem.get());
    // Needs at least one link from LayLinks, as back() and front() on an empty list are undefined.
    // A chain of one link is tied to both items.
    ConnectEnd(endJoint, cableItems.back().get(), endBody, true);
    ConnectStart(cableItems.front().get());
    if (limitLength) LimitLength(endJoint);

    visualStart = VisualPointOf(startItem.get());
    visualEnd = VisualPointOf(endItem.get());
    // Must be recorded before the SetKinematic call below, or an end that call had changed would
    // look kinematic by design and never be released.
    endWasKinematic = endBody->isKinematic();
    startWasKinematic = startBody->isKinematic();
    // Set only after everything above has succeeded, and before RefreshLine, which returns at once
    // while it is false.
    built_ = true;
    if (startKinematic) SetKinematic(true);
    RefreshLine();
}

// Awake uses the spline component, the items and their bodies without testing them again, so each
// is proven here. The first problem throws, which means that data with two faults reports just one
// of them.
void Cable::CheckData() const {
    const std::string who = "cable " + gameObject()->path() + ": ";
    auto* splineComponent = GetComponent<engine::BezierSplineComponent>();
    if (!splineComponent) throw engine::Error(who + "no BezierSplineComponent for its curve");
    // The designer's points, before the spline is made from them.
    const int points = static_cast<int>(splineComponent->points.size());
    if (points < 2)
        throw engine::Error(who + "its curve has " + std::to_string(points) +
                            " point(s); a cable needs at least two");
    for (const auto& [item, name] :
         {std::pair{startItem.get(), "startItem"}, std::pair{endItem.get(), "endItem"}}) {
        if (!item) throw engine::Error(who + name + " is not set");
        if (!item->GetComponent<engine::Rigidbody2D>())
            throw engine::Error(who + name + " " + item->path() + " has no Rigidbody2D");
    }
    if (!inbetweenItemTemplate.isSet())
        throw engine::Error(who + "inbetweenItemTemplate is not set");
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(itemLength > 0)) throw engine::Error(who + "itemLength must be above 0");
}

void Cable::OnEnable() {
    // A cable whose Awake threw has no links to take sounds from.
    if (!built_) return;
    // Needed on every enabling, because OnDisable drops all three sources. UpdateSound follows
    // directly instead of waiting for the next LateUpdate.
    StartSounds();
    UpdateSound();
}

void Cable::OnDisable() {
    // The conditions are evaluated left to right, so soundPosition is reached only through an
    // existing source that has an owner. Each reference is cleared even if its instance was not
    // stopped, so a pooled instance now serving another owner is left alone.
    for (engine::Ref<SoundInstance>* source :
         {&dragSoundSource, &moveAirSoundSource, &tensionSoundSource}) {
        // A looping instance may already have gone back to its pool with its owner: only
        // one that still plays this cable's sound is stopped.
        if (SoundInstance* s = source->get(); s && s->isActiveAndEnabled() && s->owner &&
                                              s->owner.get() == soundPosition->transform())
            s->StopAndDestroy(0);
        *source = nullptr;
    }
}

void Cable::LateUpdate() {
    if (!built_) return;
    RefreshLine();
    UpdateSound();
}

void Cable::SetKinematic(bool kinematic) {
    // Links that were destroyed, or that have no body, are skipped.
    for (auto& item : cableItems)
        if (CableItem* link = item.get(); link && link->rb2d) link->rb2d->SetKinematic(kinematic);
    // An end that was kinematic on creation is left out in both directions, so SetKinematic(false)
    // does not let a fixed end fall.
    if (!startWasKinematic && startItem)
        if (auto* body = startItem->GetComponent<engine::Rigidbody2D>())
            body->SetKinematic(kinematic);
    if (!endWasKinematic && endItem)
        if (auto* body = endItem->GetComponent<engine::Rigidbody2D>())
            body->SetKinematic(kinematic);
}

void Cable::UnplugWithImpulseCableForce(float impulse) {
    // The direction is the object's x axis in world space with z dropped. Each link receives the
    // full impulse, not a share: ten links at impulse 2 receive 20 in total.
    const engine::Vec2 push = transform()->right().xy() * impulse;
    for (auto& item : cableItems)
        if (CableItem* link = item.get(); link && link->rb2d)
            link->rb2d->AddForce(push, engine::ForceMode2D::Impulse);
}

void Cable::FadeOutSounds(float time) {
    // Stops an earlier fade so that two tweens don't write volumeMultiplier at once; other tweens
    // on this game object are cancelled too.
    engine::Tween::CancelAll(gameObject());
    // The tween is bound to the game object, so the callback holds a reference it can test in case
    // this component is gone first.
    engine::Ref<Cable> self = this;
    // The eased progress is the square of the elapsed share: halfway through, it is 0.25 and the
    // multiplier is still 0.75.
    engine::Tween::Value(gameObject(), 1, 0, time)
        .SetEase(engine::Ease::InQuad)
        .OnUpdate([self](float v) {
            if (Cable* c = self.get()) c->volumeMultiplier = v;
        });
}

}  // namespace game
