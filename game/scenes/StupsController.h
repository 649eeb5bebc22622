// The row of people of the nudge sub-scene: every Character below this object's parent, in
// the order of their object names, the special members of the row by index (the short row
// of small screens differs), and one relay of every member's animation notifications, so the
// row's states listen in one place.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/Character.h"
#include "game/core/Direction.h"

namespace game {

class StupsController : public engine::Component {
    ENGINE_CLASS(StupsController, engine::Component)
public:
    // The character the player last aimed at; the chain runs toward it.
    engine::Ref<Character> _lastTouched;
    // The character whose turn it is.
    engine::Ref<Character> _activeCharacter;
    // Indices into characters of the special members (short row, long row).
    static constexpr int shortTurnedCharacterId = 4, longTurnedCharacterId = 4;
    static constexpr int shortNightCharacterId = 5, longNightCharacterId = 6;
    static constexpr int shortCutFromNightId = 9, longCutFromNightId = 7;
    static constexpr int shortButtonCutId = 9, longButtonCutId = 9;
    static constexpr int shortCutFromButtonToHitId = 2, longCutFromButtonToHitId = 2;
    // The row fits a small screen; set on creation.
    bool shortLine = false;
    // The way the row extends and its members face.
    Direction dir = Direction::Right;
    // The row, in name order.
    std::vector<engine::Ref<Character>> characters;
    // A member's animation ended / its frame raised an event; with the member.
    engine::Event<Character*, const std::string&> OnAnimationFinished;
    engine::Event<Character*, const std::string&> OnAnimationEvent;

    static void Reflect(engine::Reflector<StupsController>& r);

    Character* lastTouched() const { return _lastTouched.get(); }
    void SetLastTouched(Character* c) { _lastTouched = c; }
    Character* activeCharacter() const { return _activeCharacter.get(); }
    void SetActiveCharacter(Character* c) { _activeCharacter = c; }

    // The special members; null when the row is too short for the index.
    Character* turnedCharacter() const;
    Character* nightCharacter() const;
    Character* cutFromNightCharacter() const;
    Character* hitCutCharacter() const;
    Character* cutFromButtonToHitCharacter() const;
    // The member at `index`, or null.
    Character* At(int index) const;
    // The member's index in characters, or -1.
    int IndexOf(const Character* c) const;

    void AnimationFinished(Character* character, const std::string& animName);
    void AnimationEvent(Character* character, const std::string& animName);
    // The first member into StupsApproachState, the others into StupsWaitState, each by
    // the state machine on its own object (members without one are skipped, with a warning).
    void ResetAll();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Relay {
        engine::Ref<Character> character;
        engine::EventId eventId = 0, finishedId = 0;
    };
    int Pick(int shortId, int longId) const { return shortLine ? shortId : longId; }
    std::vector<Relay> relays_;
};

}  // namespace game
