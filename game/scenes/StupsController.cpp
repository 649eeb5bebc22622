/*
 * Collects the characters of a row, gives its special members names by index, and merges their
 * animation notifications into two events. Awake builds and sorts the list and picks the short or
 * long layout; Start then hooks each member's animation controller, so it depends on that list
 * being complete. States such as StupsApproachState subscribe to the merged events and filter by
 * member. OnDestroy removes the hooks, and ResetAll sends the members' own state machines back to
 * their opening states.
 */
#include "game/scenes/StupsController.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/camera/ScreenManager.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/StupsApproachState.h"
#include "game/scenes/StupsWaitState.h"

namespace game {

ENGINE_REGISTER(StupsController)

void StupsController::Reflect(engine::Reflector<StupsController>& r) {
    r.Field("dir", &StupsController::dir).Method("ResetAll", &StupsController::ResetAll);
}

void StupsController::Awake() {
    // The search begins at the parent, so members may sit beside this object. Without a parent the
    // row stays empty and the size error below is logged.
    engine::Transform* parent = transform()->parent();
    characters.clear();
    if (parent)
        for (Character* c : parent->gameObject()->GetComponentsInChildren<Character>(true))
            characters.emplace_back(c);
    // Names are compared as text, so "c10" sorts before "c2"; numbered names need leading zeros to
    // keep their order. Equal names keep the order in which they were found. Renaming an object
    // can change who the special members are.
    std::stable_sort(characters.begin(), characters.end(),
                     [](const engine::Ref<Character>& a, const engine::Ref<Character>& b) {
                         return a->gameObject()->name < b->gameObject()->name;
                     });
    // Decides which of the two index sets Pick uses for all special members.
    shortLine = ScreenManager::IsSmallScreen();
    // Indices up to 9 name the special members: a shorter row could not play.
    if (characters.size() < 10)
        engine::Log::Error(gameObject()->path() + ": the row has " +
                           std::to_string(characters.size()) +
                           " characters below its parent; it needs at least 10");
}

void StupsController::Start() {
    for (const engine::Ref<Character>& ref : characters) {
        Character* c = ref.get();
        SpriteAnimationControllerQueued* controller = c ? c->animationController.get() : nullptr;
        // A member without an animation controller gets no relay, so none of its notifications
        // reach the row's events.
        if (!controller) continue;
        Relay relay;
        relay.character = c;
        // The handlers capture this object and the member as plain pointers, so they must not
        // outlive the row. The ids are kept in the relay for OnDestroy to remove them.
        relay.eventId = controller->OnAnimationEvent.Add(
            [this, c](const std::string& e) { AnimationEvent(c, e); });
        relay.finishedId = controller->OnAnimationFinished.Add(
            [this, c](const std::string& a) { AnimationFinished(c, a); });
        relays_.push_back(relay);
    }
}

void StupsController::OnDestroy() {
    for (const Relay& relay : relays_) {
        // The member is reached through its Ref again, since it or its controller may already be
        // gone; then there is nothing to remove.
        Character* c = relay.character.get();
        if (SpriteAnimationControllerQueued* controller =
                c ? c->animationController.get() : nullptr) {
            controller->OnAnimationEvent.Remove(relay.eventId);
            controller->OnAnimationFinished.Remove(relay.finishedId);
        }
    }
    relays_.clear();
}

Character* StupsController::At(int index) const {
    // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(characters.size())) return nullptr;
    return characters[static_cast<size_t>(index)].get();
}

int StupsController::IndexOf(const Character* c) const {
    for (size_t i = 0; i < characters.size(); ++i)
        if (characters[i].get() == c) return static_cast<int>(i);
    return -1;
}

Character* StupsController::turnedCharacter() const {
    return At(Pick(shortTurnedCharacterId, longTurnedCharacterId));
}
// Index 5 in a short row, 6 in a long one.
Character* StupsController::nightCharacter() const {
    return At(Pick(shortNightCharacterId, longNightCharacterId));
}
// In a short row this is index 9, the same member as hitCutCharacter; in a long row it is index 7,
// a different one.
Character* StupsController::cutFromNightCharacter() const {
    return At(Pick(shortCutFromNightId, longCutFromNightId));
}
Character* StupsController::hitCutCharacter() const {
    return At(Pick(shortButtonCutId, longButtonCutId));
}
Character* StupsController::cutFromButtonToHitCharacter() const {
    return At(Pick(shortCutFromButtonToHitId, longCutFromButtonToHitId));
}

// Passes the notification on with its member added, since the controller's own event carries only
// the clip name.
void StupsController::AnimationFinished(Character* character, const std::string& animName) {
    OnAnimationFinished.Raise(character, animName);
}

void StupsController::AnimationEvent(Character* character, const std::string& animName) {
    OnAnimationEvent.Raise(character, animName);
}

void StupsController::ResetAll() {
    for (size_t i = 0; i < characters.size(); ++i) {
        Character* c = characters[i].get();
        ObjectFSM* fsm = c ? c->fsm() : nullptr;
        // An empty slot and a member without a machine are treated alike, the empty one being
        // logged as '?'. The loop goes on, so one such entry does not keep the rest from being
        // reset.
        if (!fsm) {
            engine::Log::Warning(gameObject()->path() + ": ResetAll skips '" +
                                 (c ? c->gameObject()->name : std::string("?")) +
                                 "', which has no state machine");
            continue;
        }
        if (i == 0)
            fsm->SetStateByType<StupsApproachState>();
        else
            fsm->SetStateByType<StupsWaitState>();
    }
}

}  // namespace game
