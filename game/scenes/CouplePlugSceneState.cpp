/*
 * Leads two men from being pulled as puppets to standing joined as one couple figure. CheckLegs
 * waits until both pairs of legs are at their limit; then the state ends through EndFirst when day
 * is false, or lets the puppets return and plays the meeting when it is true. From there Update
 * takes a tap on either man, OnLeftFinished swaps the men for the couple, and a tap on the couple
 * leads to WalkerThirdArriveState. Rest positions and the first view outlive a visit, while
 * counters, flags and cached legs start anew on each entry.
 */
#include "game/scenes/CouplePlugSceneState.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/audio/AtmoManager.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"
#include "game/props/CoupleCable.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetLegs.h"
#include "game/scenes/WalkerSceneUtils.h"
#include "game/scenes/WalkerThirdArriveState.h"

namespace game {

ENGINE_REGISTER(CouplePlugSceneState)

void CouplePlugSceneState::Reflect(engine::Reflector<CouplePlugSceneState>& r) {
    r.Field("couple", &CouplePlugSceneState::couple)
        .Field("left", &CouplePlugSceneState::left)
        .Field("right", &CouplePlugSceneState::right)
        .Field("leftGuy", &CouplePlugSceneState::leftGuy)
        .Field("rightGuy", &CouplePlugSceneState::rightGuy)
        .Field("day", &CouplePlugSceneState::day);
}

namespace {

// Both the men and the couple are shifted back by the offset of this pose, which makes them line
// up at the swap.
constexpr const char* kMeetingPose = "anim-cc-disconnected-idle";

// Follows figure, renderer and active instance, and gives null as soon as one of them is missing.
PhysicalPuppet* PuppetOf(InteractiveObject* figure) {
    SpriteAnimationRenderer* r = figure ? figure->animationRenderer.get() : nullptr;
    AnimationTemplateInstance* instance = r ? r->activeTemplateInstance.get() : nullptr;
    return instance ? instance->gameObject()->GetComponent<PhysicalPuppet>() : nullptr;
}

}  // namespace

void CouplePlugSceneState::OnEnterState() {
    InteractiveObject* l = left.get();
    InteractiveObject* r = right.get();
    InteractiveObject* c = couple.get();
    // The cables first, before the men's puppets take their plugs: a second visit in the
    // same session starts where the first did.
    for (CoupleCable* guy : {leftGuy.get(), rightGuy.get()})
        if (guy) guy->EnterVisit();
    // The figures are moved back from where they stand by what their walks will carry them
    // forward: from their places as first entered, or a visit left before they walked would
    // move them back twice.
    InteractiveObject* figures[3] = {l, r, c};
    // For example, a figure first found at x 100 and moved back by 30 starts at 70. On the next
    // entry it is put back to 100 first, so it starts at 70 again and not at 40.
    for (int i = 0; i < 3; ++i) {
        if (!figures[i]) continue;
        if (hasRest_) {
            // A puppet left hanging by the last visit goes, so each man gets a fresh one.
            figures[i]->StartActionImmediately("anim-empty");
            figures[i]->transform()->SetPosition(restPositions_[i]);
        } else {
            restPositions_[i] = figures[i]->transform()->position();
        }
    }
    hasRest_ = true;
    // OnPuppetReturned waits for exactly 2, so a count left from the last visit would keep the
    // meeting from starting.
    finishedCount = 0;
    // The cached legs belong to the last visit's puppets; cleared, they are looked up again in
    // CheckLegs.
    leftLegs = nullptr;
    rightLegs = nullptr;
    if (l) {
        // These are static, so they hold for the legs of both men, and they are set before either
        // puppet action starts.
        PuppetLegs::minStepOffset = 15;
        PuppetLegs::maxStepOffset = 0;
        PuppetLegs::startStepOffset = day ? 2 : 10;
        // Both men are placed back by the same offset, the left one's, as the drawings of
        // the meeting are made for it.
        const engine::Vec3 meeting = l->GetAnimWorldOffset({kMeetingPose});
        l->StartActionImmediately("anim-cc-pulledguyL-puppet");
        l->QueueAction("anim-cc-pulledguyL-meet");
        // Called after both actions are in the queue, since the shift goes by what is queued; the
        // meeting offset is then taken off as well.
        MoveBackByQueue(l);
        MoveBack(l, meeting);
        // Only the left man's end is listened to, and it stands for both at the swap.
        leftFinished_.Listen(l, FigureSubscription::Kind::Finished,
                             [this](const std::string& a) { OnLeftFinished(a); });
        // Placed inside the left man's branch because the right man's shift uses the left one's
        // offset.
        if (r) {
            r->StartActionImmediately("anim-cc-pulledguyR-puppet");
            r->QueueAction("anim-cc-pulledguyR-meet");
            MoveBackByQueue(r);
            MoveBack(r, meeting);
        }
    }
    if (c) {
        c->StartActionImmediately("anim-empty");
        coupleEvents_.Listen(c, FigureSubscription::Kind::Event,
                             [this](const std::string& e) { OnCoupleEvent(e); });
        MoveBack(c, c->GetAnimWorldOffset({kMeetingPose}));
    }
    if (day) {
        // Turned over from the view of the first entry: the sub-scene keeps the view it was
        // left with for its next entry, which this turn made already.
        if (MainCamera* cam = MainCamera::instance()) {
            // With a first view that isn't inverted, false is kept and the visit shows true. A
            // second entry arriving with true is set to false and turned to true again; a plain
            // flip would have shown false.
            if (!hasRestView_) {
                restInverted_ = MainCamera::isInverted();
                hasRestView_ = true;
            }
            cam->SetIsInverted(restInverted_);
            cam->Invert();
        }
        if (AtmoManager* atmo = GameScene::atmoManager()) atmo->SetActiveAtmo(AtmoType::Inside);
    }
    pluggedOut = pluggedIn = finished = false;
    ObjectFSMStateOf<InteractiveObject>::OnEnterState();
}

// A missing figure counts as not tapped, so callers needn't check for null.
bool CouplePlugSceneState::Tapped(InteractiveObject* figure) const {
    InputManager* input = Game::input();
    return figure && input && input->ContainsTouchDown(figure->screenRect(), true);
}

void CouplePlugSceneState::Update() {
    InteractiveObject* l = left.get();
    InteractiveObject* r = right.get();
    InteractiveObject* c = couple.get();
    if (l && l->currentAction() == "anim-cc-meet2-L-idle" && !pluggedOut &&
        (Tapped(l) || Tapped(r))) {
        // The idle can still be the current action after the queueing, so without this flag a
        // second tap would queue the parting animation again.
        pluggedOut = true;
        l->QueueAction("anim-cc-meet3-L");
        if (r) r->QueueAction("anim-cc-meet3-R");
    }
    if (c && c->currentAction() == "anim-cc-seperated-idle" && !pluggedIn && Tapped(c)) {
        pluggedIn = true;
        c->QueueAction("anim-cc-seperated-plug");
        c->QueueAction("anim-couple-plugged");
    }
    // Waits for the queued action to become the current one, so the plugging animation is seen
    // before the state changes.
    if (c && c->currentAction() == "anim-couple-plugged" && !finished) {
        finished = true;
        if (ObjectFSM* machine = fsm.get()) {
            machine->SetStateByType<WalkerThirdArriveState>();
            // This state has just been left, so nothing more may run for it in this frame.
            return;
        }
    }
    CheckLegs();
}

void CouplePlugSceneState::CheckLegs() {
    InteractiveObject* l = left.get();
    InteractiveObject* r = right.get();
    // Both men must still be in their puppet action; once the meeting starts, this makes the leg
    // check stop by itself.
    if (!l || !r || l->currentAction() != "anim-cc-pulledguyL-puppet" ||
        r->currentAction() != "anim-cc-pulledguyR-puppet")
        return;
    // Looked up only while null, so the search repeats each frame until the puppet's legs exist
    // and then rests.
    if (!leftLegs) leftLegs = l->gameObject()->GetComponentInChildren<PuppetLegs>();
    if (!rightLegs) rightLegs = r->gameObject()->GetComponentInChildren<PuppetLegs>();
    if (!leftLegs || !rightLegs || !leftLegs->maxReached() || !rightLegs->maxReached()) return;
    if (!day) {
        EndFirst(this);
        return;
    }
    // The puppets ignore the calls that come while they are returning.
    engine::Ref<CouplePlugSceneState> self = this;
    // The callback comes later, when this state may be gone, so it holds a Ref and not a bare
    // this.
    auto returned = [self] {
        if (CouplePlugSceneState* s = self.get()) s->OnPuppetReturned();
    };
    if (PhysicalPuppet* p = PuppetOf(l)) p->FinishPhysics(kReturnSeconds, returned);
    if (PhysicalPuppet* p = PuppetOf(r)) p->FinishPhysics(kReturnSeconds, returned);
}

void CouplePlugSceneState::OnPuppetReturned() {
    // The puppet that returns first makes the count 1 and waits; the second makes it 2 and starts
    // both men in the same call, which keeps their animations in step.
    if (++finishedCount != 2) return;
    if (InteractiveObject* l = left.get()) {
        l->StartActionImmediately("anim-cc-pulledguyL-meet");
        l->QueueAction("anim-cc-meet1-L");
        // Update takes the tap for the next step only while this idle is the left man's current
        // action.
        l->QueueAction("anim-cc-meet2-L-idle");
    }
    if (InteractiveObject* r = right.get()) {
        r->StartActionImmediately("anim-cc-pulledguyR-meet");
        r->QueueAction("anim-cc-meet1-R");
        r->QueueAction("anim-cc-meet2-R-idle");
    }
}

void CouplePlugSceneState::OnLeftFinished(const std::string& anim) {
    // The left man's other animations finish through here too; only the last one brings the couple
    // in.
    if (anim != "anim-cc-meet3-L") return;
    // Input held on the men is let go before their figures are emptied.
    if (InputManager* input = Game::input()) input->ReleaseAllInput();
    if (InteractiveObject* l = left.get()) l->StartActionImmediately("anim-empty");
    if (InteractiveObject* r = right.get()) r->StartActionImmediately("anim-empty");
    if (InteractiveObject* c = couple.get()) {
        // The queue comes to rest in "anim-cc-seperated-idle", the action during which Update
        // accepts a tap on the couple.
        c->StartActionImmediately("anim-cc-disconnect");
        c->QueueAction("anim-cc-disconnected-idle");
        c->QueueAction("anim-cc-seperate");
        c->QueueAction("anim-cc-seperated-idle");
    }
}

void CouplePlugSceneState::OnCoupleEvent(const std::string& eventName) {
    // Each event goes to both cables unfiltered; telling them apart is left to CoupleCable.
    if (CoupleCable* g = leftGuy.get()) g->OnAnimationEvent(eventName);
    if (CoupleCable* g = rightGuy.get()) g->OnAnimationEvent(eventName);
}

void CouplePlugSceneState::OnExitState() {
    // Stopped before the base class leaves the state, so no figure event can reach it halfway out.
    leftFinished_.Stop();
    coupleEvents_.Stop();
    ObjectFSMStateOf<InteractiveObject>::OnExitState();
}

void CouplePlugSceneState::OnDestroy() {
    // Repeated from OnExitState, as the handlers capture this and must not outlive it.
    leftFinished_.Stop();
    coupleEvents_.Stop();
}

}  // namespace game
