// How a character leaves after the change, chosen by a designer event: as a woman (the view
// inverts) or, plugging the pins back in, as a man. Once the leave has played the script
// machine goes on to the talk (TalkApproachState).
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/CharacterListener.h"

namespace game {

class SexChangeStateLeave : public ObjectFSMState {
    ENGINE_CLASS(SexChangeStateLeave, ObjectFSMState)
public:
    // Designer-set.
    engine::Ref<Character> player;

    // For a designer event: leaves as a woman (true) or plugs the pins back in first (false).
    void SetGender(bool isFemale);

    static void Reflect(engine::Reflector<SexChangeStateLeave>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;

private:
    void OnAnimationFinished(const std::string& anim);

    CharacterListener listener_;
};

}  // namespace game
