// One of the story's people: an interactive object with a gender shown by its overlay
// drawing (shown means male), a place in the left-to-right order of all characters kept by
// CharacterManager, and neighbours found in that order (inactive ones are skipped).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/InteractiveObject.h"

namespace game {

class ObjectFSM;

class Character : public InteractiveObject {
    ENGINE_CLASS(Character, InteractiveObject)
public:
    // Designer-set; nothing reads it.
    engine::Ref<engine::GameObject> text;
    // The overlay drawing is shown; true means male.
    bool showOverlay = true;
    // Designer-set: where this character's speech bubble is anchored.
    engine::Ref<engine::Transform> textPosition;

    static void Reflect(engine::Reflector<Character>& r);

    bool isFemale() const { return !showOverlay; }
    void SetIsFemale(bool female) { showOverlay = !female; }

    // The state machine on this object, looked up on first use.
    ObjectFSM* fsm();

    Character* nextPlayerOnRight() const;
    Character* nextPlayerOnLeft() const;
    // The neighbour this character faces, and the one behind it.
    Character* nextPlayerInViewDir() const;
    Character* nextPlayerOnBack() const;
    Character* NextPlayerInDir(Direction dir) const;
    // Steps to the next character in `dir` until `target` is reached (true) or there are
    // no more (false).
    bool FindPlayerInDir(const Character* target, Direction dir) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnAnimationEvent(const std::string& eventName) override;

private:
    engine::Ref<ObjectFSM> _fsm;
};

}  // namespace game
