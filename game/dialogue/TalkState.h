// The pair talk: shows the conversation (Dialog) and starts it, animates whoever speaks,
// and acts out the ending: who turns and walks away, who is left sad, the light going
// out. Once the NPC has walked out of view the pair meet again further on
// (TalkApproachState), or, when the NPC left the player sad, the sub-scene ends
// ("talkfinished").
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "game/core/ObjectFSMState.h"
#include "game/dialogue/DialogEndingType.h"

namespace game {

class Character;
class Dialog;
class SoundDefinition;

class TalkState : public ObjectFSMState {
    ENGINE_CLASS(TalkState, ObjectFSMState)
public:
    // Seconds after the NPC has left the view before the pair meet again or the scene ends,
    // and before the player follows a leaving NPC (BothLeave).
    static constexpr float kAfterNpcGone = 2;
    static constexpr float kBothLeaveDelay = 4;

    // Designer-set.
    engine::Ref<Character> player;
    engine::Ref<Character> npc;
    engine::Ref<Dialog> dialog;
    engine::AssetRef<SoundDefinition> switchSound;
    // Run-time.
    DialogEndingType endingType = DialogEndingType::NPCLeavePlayerSad;
    bool dialogFinished = false;
    bool npcOutOfScreen = false;

    static void Reflect(engine::Reflector<TalkState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;
    void Update() override;

    void OnStartTalking(Character* character);
    void OnEndTalking(Character* character);
    void OnDialogEnded(DialogEndingType type);
    // The light goes out: the switch sound, the view inverted, the inside hum.
    void SwitchOff();

private:
    void AfterNpcGone();
    void Unsubscribe();
    // False from a BothLeave ending until the player has turned to go too: the pair meet
    // again only after both have left.
    bool bothGone_ = true;
    engine::Ref<Dialog> subscribedTo_;
    engine::EventId startId_ = 0, endId_ = 0, endedId_ = 0;
};

}  // namespace game
