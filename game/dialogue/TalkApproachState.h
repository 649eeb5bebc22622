// The player walks up to the NPC: the camera follows the player, the NPC (always of the
// other gender) is placed facing the player, so that it stands 189 animation pixels in front
// of where the player's walk will end. Once both have played their queues the talk begins
// (TalkState). Entered again after an ending that parts the pair: they meet further on.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class Character;

class TalkApproachState : public ObjectFSMState {
    ENGINE_CLASS(TalkApproachState, ObjectFSMState)
public:
    // Between the NPC and the end of the player's walk, in animation pixels (80 per unit).
    static constexpr float distance = 189;
    // How many walk cycles the player walks before stopping to talk.
    static constexpr int kWalkCycles = 4;

    // Designer-set.
    engine::Ref<Character> player;
    engine::Ref<Character> npc;
    // Designer-set, optional: scenery that belongs to the NPC's place (the bench the
    // stranger stands by), moved with the NPC at each meeting. The offset's x runs along
    // the way the NPC faces (negative: behind it), so the bench never stands between them.
    engine::Ref<engine::Transform> bench;
    engine::Vec3 benchOffset{0, 0, 0};
    // Run-time: the player has walked before (so the walk is queued, not cut in).
    bool started = false;

    static void Reflect(engine::Reflector<TalkApproachState>& r);
    void OnEnterState() override;
    void Update() override;
};

}  // namespace game
