// Runs a conversation (DialogData) on the screen: the NPC's lines in a speech bubble that
// follows the NPC, spoken with the NPC's voice; the player's answers as buttons on the
// player's side; the chosen answer in the player's own bubble, spoken with the player's
// voice; unanswered buttons wobble now and then as a nudge. Reports who speaks and, at an
// end item, how the conversation ended. A component on the conversation's canvas root.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Asset.h"
#include "engine/data/Curve.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogue/DialogData.h"

namespace game {

class Character;
class LocalizedText;

class Dialog : public engine::Component {
    ENGINE_CLASS(Dialog, engine::Component)
public:
    // How long without an answer before the first wobble, the gap between the buttons'
    // wobbles, and how long one wobble lasts (seconds of game time).
    static constexpr float kWobbleWait = 5;
    static constexpr float kWobbleGap = 1;
    static constexpr float kWobbleTime = 0.3f;
    // Seconds between the player's answer and the next item.
    static constexpr float kAfterAnswer = 0.5f;

    engine::Event<Character*> OnStartTalking;
    engine::Event<Character*> OnEndTalking;
    engine::Event<DialogEndingType> OnDialogEnded;

    // Designer-set: the two bubbles' labels (each bubble carries a GUIFollow, on the label
    // or above it), the answer buttons' labels in option order, the conversation, the
    // wobble's envelope over [0, 1], and the two places the buttons can sit.
    engine::Ref<LocalizedText> npcPlayerText;
    engine::Ref<LocalizedText> controlledPlayerText;
    std::vector<engine::Ref<LocalizedText>> buttonTexts;
    engine::AssetRef<DialogData> dialog;
    engine::Curve jumpAnim = engine::Curve::Linear(0, 1, 1, 0);
    engine::Ref<engine::ui::RectTransform> leftContainer;
    engine::Ref<engine::ui::RectTransform> rightContainer;

    // Run-time.
    std::string activeDialogItem;
    int selectedOptionId = -1;
    bool waitingForSelection = false;

    static void Reflect(engine::Reflector<Dialog>& r);
    void Start() override;

    // Starts the conversation, or goes on with it from the last ending's next start.
    void StartTalking(Character* controlledPlayer, Character* npcPlayer);
    // Bound to the answer buttons; ignored unless answers are offered (the first tap wins).
    void SelectOption(int id);
    // Empties and hides both bubbles and every button.
    void ClearAllText();

    bool isTalking() const { return conversation_.valid() && !conversation_.isDone(); }
    // The object a bubble or button label shows and hides: the bubble (the object with the
    // label's GUIFollow) or the button (the object with its Button), else the label's own.
    static engine::GameObject* BubbleOf(LocalizedText* label);
    static engine::GameObject* ButtonOf(LocalizedText* label);

private:
    engine::Routine Conversation();
    engine::Routine Wobble(engine::Ref<engine::Transform> button, float amplitude);
    // Shows `id` on a bubble (with that variation, -1: any) and shows or hides the bubble.
    void ShowInBubble(LocalizedText* bubble, const std::string& id, int variation);
    void ShowButton(size_t i, const std::string& id);
    // Where the conversation goes on when it is started (again).
    std::string ResumeItem(const DialogData& data) const;

    engine::Ref<Character> player_;
    engine::Ref<Character> npc_;
    engine::RoutineHandle conversation_;
};

}  // namespace game
