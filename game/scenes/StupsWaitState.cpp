/*
 * Plays the row as a loop between per-frame decisions and animation events. Each frame Update
 * turns a tap into the row's last-touched target, queues the active character's next move towards
 * it, then handles backward swipes and leaving. The event handlers pass the active role along,
 * raise the tempo and may end the sub-scene. The active character and the target are kept in the
 * controller, the tempo and the one-time flags in the state. Update does nothing until
 * OnEnterState has subscribed to the row.
 */
#include "game/scenes/StupsWaitState.h"

#include <cstdlib>
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/scenes/StupsApproachState.h"
#include "game/scenes/StupsController.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(StupsWaitState)

void StupsWaitState::Reflect(engine::Reflector<StupsWaitState>& r) {
    r.Field("controller", &StupsWaitState::controller)
        .Method("ImmediateStupsJump", &StupsWaitState::ImmediateStupsJump)
        .Method("ImmediateHitNext", &StupsWaitState::ImmediateHitNext);
}

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return s.rfind(prefix, 0) == 0;
}

// The prefix covers the slope, edge and flat poses and their "-impact" and "-end" forms, so a body
// counts as lying before and after something lands on it.
bool IsLying(const Character* c) {
    return StartsWith(c->queueEndAction(), "anim-lie");
}

void FollowWithCamera(Character* c, bool smooth) {
    MainCamera* cam = MainCamera::instance();
    if (!cam || !c) return;
    if (smooth)
        cam->SetFollowTargetSmooth(c->transform());
    else
        cam->SetFollowTarget(c->transform());
}

// The direction behind the character, used to recognise a backward swipe whichever way it faces.
engine::Vec3 Back(const Character* c) {
    const engine::Vec3 v = c->lookDirVector();
    return {-v.x, -v.y, -v.z};
}

}  // namespace

// A null c also counts as last standing.
bool StupsWaitState::IsLastStanding(const Character* c) {
    Character* n = c ? c->nextPlayerInViewDir() : nullptr;
    return !n || IsLying(n);
}

void StupsWaitState::OnEnterState() {
    // Entering twice without an exit must not leave two handlers on the row, or each poke would be
    // handled twice.
    Unsubscribe();
    // Just these two flags are per entry; speed and the one-time flags keep their values.
    hitExecuted = false;
    hasLeft = false;
    StupsController* row = controller.get();
    Character* first = row ? row->At(0) : nullptr;
    // With no first character nothing is subscribed, and the empty subscribedTo_ then keeps Update
    // idle.
    if (!first) {
        engine::Log::Error(DebugName() + ": no row to play (controller unset or empty)");
        ObjectFSMState::OnEnterState();
        return;
    }
    row->SetActiveCharacter(first);
    // A transition clip is followed by the pose it leads to. Act, TurnBySwipe and LeaveByInput
    // compare the end of the queue with kRelaxed and kTense, so a sequence that should stay
    // playable has to end on one of them.
    first->QueueAction("anim-stupsrelaxed-active-stupstense");
    first->QueueAction(kTense);
    UpdateSorting();
    eventId_ = row->OnAnimationEvent.Add(
        [this](Character* c, const std::string& e) { OnAnimationEvent(c, e); });
    // Remembers the row that holds the handler, so that Unsubscribe removes it from that one even
    // if controller has been set to another since.
    subscribedTo_ = row;
    ObjectFSMState::OnEnterState();
}

void StupsWaitState::OnExitState() {
    Unsubscribe();
    ObjectFSMState::OnExitState();
}

void StupsWaitState::OnDestroy() {
    Unsubscribe();
}

void StupsWaitState::Unsubscribe() {
    if (StupsController* row = subscribedTo_.get()) row->OnAnimationEvent.Remove(eventId_);
    subscribedTo_ = nullptr;
    eventId_ = 0;
}

void StupsWaitState::Update() {
    if (!controller || !subscribedTo_) return;
    // Aim runs before Act so that a tap can start a move in the same frame.
    Aim();
    Act();
    TurnBySwipe();
    LeaveByInput();
}

void StupsWaitState::Aim() {
    InputManager* input = Game::input();
    // Once the first character is walking off, taps no longer choose a target.
    if (hasLeft || !input) return;
    StupsController& row = *controller;
    for (const engine::Ref<Character>& ref : row.characters) {
        Character* c = ref.get();
        // Lying bodies cannot be aimed at.
        if (!c || IsLying(c)) continue;
        if (!input->ContainsClick(c->screenRect(), true)) continue;
        // Tapping the active one aims at the one in front of it.
        row.SetLastTouched(c == row.activeCharacter() ? c->nextPlayerInViewDir() : c);
        // A new target starts the chain again at the slowest tempo.
        speed = 0;
        return;
    }
}

// Queues one step at a time and waits while the active character is busy. A relaxed character with
// its target behind it turns, then tenses, then pokes or hits, each step chosen afresh from the
// pose and direction at the end of its queue.
void StupsWaitState::Act() {
    StupsController& row = *controller;
    Character* active = row.activeCharacter();
    Character* target = row.lastTouched();
    if (!target || !active || target == active || active->IsBusy()) return;
    const std::string end = active->queueEndAction();
    if (!active->FindPlayerInDir(target, active->queueEndLookDir())) {
        // The target is behind: turn around first.
        if (end == kRelaxed) {
            active->QueueAction("anim-stupsrelaxed-turn-stupsrelaxed");
            active->QueueAction(kRelaxed);
        } else if (end == kTense) {
            active->QueueAction("anim-stupstense-turn-stupstense");
            active->QueueAction(kTense);
        }
        return;
    }
    if (end == kRelaxed) {
        active->QueueAction("anim-stupsrelaxed-active-stupstense");
        active->QueueAction(kTense);
        return;
    }
    // In any other pose, such as lying, the character makes no move.
    if (end != kTense) return;
    Character* n = active->nextPlayerInViewDir();
    // A hit needs a victim in front, the row's own direction and nobody standing beyond the
    // victim. In a row of four, the member at index 2 hits index 3; once that one lies, index 1
    // can hit index 2.
    if (n && active->lookDir() == row.dir && IsLastStanding(n)) {
        if (n->IsBusy()) return;  // the victim is still getting ready
        active->QueueAction("anim-stupstense-hit-" + Tempo() + "-stupstense");
        active->QueueAction("anim-stupstense-" + Tempo() + "-stupsrelaxed");
        active->QueueAction(kRelaxed);
        // With nobody behind, no further hit can follow, so the hitter's walk is queued straight
        // after its own clips.
        if (!active->nextPlayerOnBack()) Leave(active);
        if (!hitExecuted) {
            // The clips above already carry the old tempo in their names, so resetting here
            // affects just what follows the first hit.
            speed = 0;
            hitExecuted = true;
        }
        return;
    }
    // The active role does not move here: OnPokeLanded passes it on when the clip raises
    // "action-stups".
    active->QueueAction("anim-stupstense-poke-" + Tempo() + "-stupstense");
    active->QueueAction(kTense);
    active->QueueAction("anim-stupstense-" + Tempo() + "-stupsrelaxed");
    active->QueueAction(kRelaxed);
}

void StupsWaitState::TurnBySwipe() {
    InputManager* input = Game::input();
    if (!input) return;
    StupsController& row = *controller;
    Character* first = row.At(0);
    for (const engine::Ref<Character>& ref : row.characters) {
        Character* c = ref.get();
        // The first character is left out because its backward swipe means leaving, which
        // LeaveByInput handles. One with nobody standing in front of it does not turn either.
        if (!c || c == first || c->IsBusy() || IsLastStanding(c)) continue;
        if (!input->CheckSwipe(Back(c), c->screenRect(), SwipeMode::OutOrOver)) continue;
        const std::string end = c->queueEndAction();
        if (end == kRelaxed) {
            c->QueueAction("anim-stupsrelaxed-turn-stupsrelaxed");
            c->QueueAction(kRelaxed);
        } else if (end == kTense) {
            c->QueueAction("anim-stupstense-turn-stupstense");
            c->QueueAction(kTense);
        }
    }
}

void StupsWaitState::LeaveByInput() {
    InputManager* input = Game::input();
    StupsController& row = *controller;
    Character* first = row.At(0);
    // Leaving is possible only while the first character holds the active role and has finished
    // its clips.
    if (!input || !first || row.activeCharacter() != first || first->IsBusy() || hasLeft) return;
    const engine::Rect rect = first->screenRect();
    const bool swiped = input->CheckSwipe(Back(first), rect, SwipeMode::OutOrOver);
    // Behind is the side opposite to the row's direction: for a row facing left, the area directly
    // right of the first character.
    const RectExtensionType behind = row.dir == Direction::Left ? RectExtensionType::RightOfDirect
                                                                : RectExtensionType::LeftOfDirect;
    const bool tapped = input->ContainsClick(SpriteUtils::GetRect(behind, rect), true);
    if (!swiped && !tapped) return;
    const std::string end = first->queueEndAction();
    if (end == kRelaxed) {
        Leave(first);
    } else if (end == kTense) {
        // Relaxes first; the next swipe or tap makes it leave.
        first->QueueAction("anim-stupstense-" + Tempo() + "-stupsrelaxed");
        first->QueueAction(kRelaxed);
    }
}

void StupsWaitState::Leave(Character* c) {
    // Set at once, not when the walk is over, so that Aim and LeaveByInput ignore input during the
    // walk.
    hasLeft = true;
    c->QueueAction("anim-stupsrelaxed-leave-walk");
    c->QueueAction("anim-walk-loop-walk");
    c->QueueAction("anim-walk-loop-walk");
    // The callback runs later, so it holds references and checks both, as the state or the walker
    // may be gone by then.
    engine::Ref<Character> walker = c;
    engine::Ref<StupsWaitState> self = this;
    c->QueueAction("anim-walk-loop-walk", [self, walker] {
        StupsWaitState* state = self.get();
        Character* w = walker.get();
        if (!state || !w) return;
        // Stored before either way out, so that whatever comes next can continue in the walker's
        // direction.
        GameScene::lastSceneDirection = w->lookDir();
        if (state->hitExecuted)
            EndSubScene(state, "finished");
        else if (ObjectFSM* machine = state->fsm.get())
            machine->SetStateByType<StupsApproachState>();
    });
}

void StupsWaitState::OnAnimationEvent(Character* c, const std::string& e) {
    // A raise that began before the state was left still reaches this handler.
    if (!subscribedTo_ || !c) return;
    if (e == "action-stups")
        OnPokeLanded(c);
    else if (e == "action-hit")
        OnHitLanded(c);
    else if (e == "impact")
        OnImpact(c);
}

void StupsWaitState::OnPokeLanded(Character* c) {
    StupsController& row = *controller;
    bool stopped = false;
    if (Character* n = c->nextPlayerInViewDir()) {
        FollowWithCamera(n, true);
        row.SetActiveCharacter(n);
        // Named before speed is raised below, so the stagger has the tempo of the present step.
        // From 0 with a maximum of 2, successive steps use 0, 1, 2 and then stay at 2.
        n->QueueAction("anim-stupsrelaxed-passive-" + Tempo() + "-stupstense");
        engine::Ref<StupsWaitState> self = this;
        // The drawing order changes once the receiver reaches its tense pose, not at the moment of
        // contact.
        n->QueueAction(kTense, [self] {
            if (StupsWaitState* state = self.get()) state->UpdateSorting();
        });
        const int count = static_cast<int>(row.characters.size());
        // In a row of five the chain stops at index 3. Clearing the target keeps Act idle until a
        // new tap, which can then start the first hit.
        if (n->queueEndLookDir() != c->lookDir() || n == row.At(count - 2)) {
            row.SetLastTouched(nullptr);
            stopped = true;
        }
        if (n == row.nightCharacter() && !nightEnded) {
            nightEnded = true;
            row.SetLastTouched(nullptr);
            stopped = true;
            // Ending is put off to the end of the frame, so this handler completes its tempo
            // change first.
            SceneExtensions::DoActionAtEndOfFrame(this, [self] {
                if (StupsWaitState* state = self.get()) EndSubScene(state, "nightcouple");
            });
        }
    }
    // A stopped chain waits for a new tap at the slow tempo.
    if (stopped)
        speed = 0;
    else if (speed < maxStupsSpeed)
        ++speed;
}

void StupsWaitState::OnHitLanded(Character* c) {
    StupsController& row = *controller;
    Character* n = c->nextPlayerInViewDir();
    if (!n) return;
    // After ImmediateHitNext the scale limit stays as that method set it.
    if (!cutFromHit)
        if (MainCamera* cam = MainCamera::instance()) cam->SetMaxScale(kHitMaxScale);
    // The fall depends on how many members are ahead of the victim: none gives the slope, one the
    // edge, two or more the flat pose. In a row of five, index 4 gets the slope, index 3 the edge,
    // and 2 and 1 lie flat.
    Character* front = n->nextPlayerInViewDir();
    if (!front) {
        n->StartActionImmediately("anim-stupsrelaxed-fall-lieslope");
        n->QueueAction("anim-lieslope");
    } else if (!front->nextPlayerInViewDir()) {
        n->StartActionImmediately("anim-stupsrelaxed-fall-lieedge");
        n->QueueAction("anim-lieedge");
    } else {
        n->StartActionImmediately("anim-stupsrelaxed-fall-lieflat");
        n->QueueAction("anim-lieflat");
    }
    if (Character* b = c->nextPlayerOnBack()) {
        // The next hitter is prepared only if it is not already going to end tense; it must face c
        // before it can receive the push.
        if (b->queueEndAction() != kTense) {
            if (b->nextPlayerInViewDir() != c)
                b->QueueAction("anim-stupsrelaxed-turn-stupsrelaxed");
            b->QueueAction("anim-stupsrelaxed-passive-" + Tempo() + "-stupstense");
            b->QueueAction(kTense);
        }
        FollowWithCamera(b, true);
        row.SetActiveCharacter(b);
        // Each hit needs its own tap, as the new active character starts without a target.
        row.SetLastTouched(nullptr);
        if (speed < maxHitSpeed) ++speed;
    }
    UpdateSorting();
    if (n == row.hitCutCharacter() && !hitEnded) {
        hitEnded = true;
        EndSubScene(this, "hit");
    }
}

// Only a body still in its first edge or flat pose reacts. Its queue then ends in the "-end" form,
// which neither test matches, so a second impact leaves it alone.
void StupsWaitState::OnImpact(Character* c) {
    Character* n = c->nextPlayerInViewDir();
    if (!n) return;
    const std::string end = n->queueEndAction();
    if (end == "anim-lieedge") {
        n->StartActionImmediately("anim-lieedge-impact");
        n->QueueAction("anim-lieedge-end");
    } else if (end == "anim-lieflat") {
        n->StartActionImmediately("anim-lieflat-impact");
        n->QueueAction("anim-lieflat-end");
    }
}

// With index 2 active in a row of four the orders are -2, -1, 0 and -1, so neighbours are drawn
// over those further off.
void StupsWaitState::UpdateSorting() {
    StupsController* row = controller.get();
    if (!row) return;
    const int active = row->IndexOf(row->activeCharacter());
    for (size_t i = 0; i < row->characters.size(); ++i)
        if (Character* c = row->characters[i].get())
            c->SetSortingOrder(-std::abs(active - static_cast<int>(i)));
}

void StupsWaitState::ImmediateStupsJump() {
    StupsController* row = controller.get();
    Character* k = row ? row->cutFromNightCharacter() : nullptr;
    if (!k) {
        engine::Log::Error(DebugName() + ": ImmediateStupsJump without a row to resume");
        return;
    }
    // The whole row is posed anew because the cut may resume without the clips that led up to it:
    // all face the row's direction, relaxed except k.
    for (const engine::Ref<Character>& ref : row->characters) {
        Character* c = ref.get();
        if (!c) continue;
        c->SetLookDir(row->dir);
        c->StartActionImmediately(c == k ? kTense : kRelaxed);
    }
    // The camera is set without smoothing, since this is a cut and not a movement.
    FollowWithCamera(k, false);
    k->StartActionImmediately("anim-direct-poke-stupstense");
    k->QueueAction("anim-stupstense-" + Tempo() + "-stupsrelaxed");
    k->QueueAction(kRelaxed);
}

void StupsWaitState::ImmediateHitNext() {
    if (!hitExecuted) return;
    StupsController* row = controller.get();
    Character* k = row ? row->cutFromButtonToHitCharacter() : nullptr;
    if (!k) {
        engine::Log::Error(DebugName() + ": ImmediateHitNext without a row to resume");
        return;
    }
    const int j = row->IndexOf(k);
    const int last = static_cast<int>(row->characters.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        Character* c = row->At(i);
        if (!c) continue;
        c->SetLookDir(row->dir);
        // The tests run in order, so the member after k stays relaxed even when it is the last.
        // With seven members and k at index 2, 0 to 2 are tense, 3 is relaxed, 4 lies flat, 5 on
        // the edge and 6 on the slope.
        const char* pose = i <= j          ? kTense
                           : i == j + 1    ? kRelaxed
                           : i == last     ? "anim-lieslope"
                           : i == last - 1 ? "anim-lieedge-end"
                                           : "anim-lieflat-end";
        c->StartActionImmediately(pose);
    }
    if (MainCamera* cam = MainCamera::instance()) cam->SetMaxScale(1);
    // Keeps OnHitLanded from lowering the scale limit again after it was put back to 1.
    cutFromHit = true;
    FollowWithCamera(k, false);
    k->StartActionImmediately("anim-direct-hit-stupstense");
    k->QueueAction("anim-stupstense-" + Tempo() + "-stupsrelaxed");
    k->QueueAction(kRelaxed);
}

}  // namespace game
