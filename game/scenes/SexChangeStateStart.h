// The first visit of the change: a man walks in from the side the story came from, stops
// where he was placed and breathes in deeply. When he has breathed out the script machine
// goes on to the pressing (SexChangeStateShit) and the sub-scene ends by its first ending.
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/CharacterListener.h"

namespace game {

class SexChangeStateStart : public ObjectFSMState {
    ENGINE_CLASS(SexChangeStateStart, ObjectFSMState)
public:
    // Designer-set.
    engine::Ref<Character> character;

    static void Reflect(engine::Reflector<SexChangeStateStart>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;

private:
    void OnAnimationFinished(const std::string& anim);
    void OnAnimationEvent(const std::string& eventName);

    CharacterListener listener_;
};

}  // namespace game
