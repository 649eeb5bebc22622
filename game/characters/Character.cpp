/*
 * Enters each character into CharacterManager's sorted list when it starts and takes it out when
 * it is destroyed. Neighbour queries find the character's own index in that list and walk outward
 * from it, so they are as fresh as the last sort. Animation events switch the overlay flag, which
 * LateUpdate then copies to the renderer.
 */
#include "game/characters/Character.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/characters/CharacterManager.h"
#include "game/core/ObjectFSM.h"

namespace game {

ENGINE_REGISTER(Character)

void Character::Reflect(engine::Reflector<Character>& r) {
    r.Field("text", &Character::text)
        .Field("showOverlay", &Character::showOverlay)
        .Field("textPosition", &Character::textPosition);
}

void Character::Awake() {
    InteractiveObject::Awake();
}

void Character::OnEnable() {
    InteractiveObject::OnEnable();
}

void Character::Start() {
    CharacterManager* manager = CharacterManager::instance();
    if (!manager) {
        engine::Log::Warning(gameObject()->path() +
                             ": a character without a CharacterManager in the scene has no "
                             "neighbours");
        return;
    }
    // The index check keeps a character from being listed twice. Sorting at once puts the newcomer
    // in its place without waiting for the next frame tick.
    if (manager->IndexOf(this) < 0) manager->players.emplace_back(this);
    manager->SortPlayers();
}

// The flag is written to the renderer on each late update, so setting showOverlay is enough,
// whoever sets it. Without an animation renderer or a pin renderer nothing happens.
void Character::LateUpdate() {
    SpriteAnimationRenderer* r = animationRenderer.get();
    if (engine::SpriteRenderer* pin = r ? r->pinRenderer.get() : nullptr)
        pin->SetEnabled(showOverlay);
}

void Character::OnDestroy() {
    if (CharacterManager* manager = CharacterManager::instance()) manager->Remove(this);
}

void Character::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "male")
        showOverlay = true;
    else if (eventName == "female")
        showOverlay = false;
    // The base sees every event, these two included; it is the one that handles "invert".
    InteractiveObject::OnAnimationEvent(eventName);
}

ObjectFSM* Character::fsm() {
    if (!_fsm) _fsm = GetComponent<ObjectFSM>();
    return _fsm.get();
}

namespace {

// An inactive character stays in the list but does not count as a neighbour: with A, B, C in order
// and B inactive, A's right neighbour is C.
bool Available(const Character* c) {
    return c && !c->isDestroying() && c->gameObject()->activeInHierarchy();
}

}  // namespace

Character* Character::nextPlayerOnRight() const {
    CharacterManager* manager = CharacterManager::instance();
    if (!manager) return nullptr;
    const int at = manager->IndexOf(this);
    // Without this check an unlisted character (-1) would start the walk at index 0 and get the
    // leftmost character as its neighbour.
    if (at < 0) return nullptr;
    for (size_t i = static_cast<size_t>(at) + 1; i < manager->players.size(); ++i)
        if (Character* c = manager->players[i].get(); Available(c)) return c;
    return nullptr;
}

Character* Character::nextPlayerOnLeft() const {
    CharacterManager* manager = CharacterManager::instance();
    if (!manager) return nullptr;
    // An unlisted character starts at -2, so the loop does not run and the result is null.
    for (int i = manager->IndexOf(this) - 1; i >= 0; --i)
        if (Character* c = manager->players[static_cast<size_t>(i)].get(); Available(c)) return c;
    return nullptr;
}

Character* Character::nextPlayerInViewDir() const {
    return isFlipped() ? nextPlayerOnRight() : nextPlayerOnLeft();
}

Character* Character::nextPlayerOnBack() const {
    return isFlipped() ? nextPlayerOnLeft() : nextPlayerOnRight();
}

// Any direction other than Right is taken as left.
Character* Character::NextPlayerInDir(Direction dir) const {
    return dir == Direction::Right ? nextPlayerOnRight() : nextPlayerOnLeft();
}

// The search starts at the neighbour, so a character never finds itself, and an inactive target is
// not found even when it stands on that side.
bool Character::FindPlayerInDir(const Character* target, Direction dir) const {
    if (!target) return false;
    // Each step moves strictly further along the list, so the walk ends.
    for (Character* c = NextPlayerInDir(dir); c; c = c->NextPlayerInDir(dir))
        if (c == target) return true;
    return false;
}

}  // namespace game
