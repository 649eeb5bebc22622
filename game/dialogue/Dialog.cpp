/*
 * Plays a conversation as a coroutine. StartTalking ties the two characters to their bubbles,
 * moves the answer buttons and starts Conversation, which goes item by item: clear the screen, the
 * NPC's line, the buttons, the wait, the player's answer, the next item. The wait is a handshake
 * over two fields: Conversation sets waitingForSelection, and SelectOption replies through
 * selectedOptionId, which the loop polls once a frame. activeDialogItem outlives the routine, so
 * ResumeItem can tell where the next run begins. Labels are given string ids rather than wording,
 * and an empty id means hidden.
 */
#include "game/dialogue/Dialog.h"

#include <cmath>
#include <numbers>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/Button.h"
#include "game/characters/Character.h"
#include "game/gui/GUIFollow.h"
#include "game/localisation/Localization.h"
#include "game/localisation/LocalizedText.h"
#include "game/localisation/TextToSpeech.h"

namespace game {

ENGINE_REGISTER(Dialog)

void Dialog::Reflect(engine::Reflector<Dialog>& r) {
    r.Field("npcPlayerText", &Dialog::npcPlayerText)
        .Field("controlledPlayerText", &Dialog::controlledPlayerText)
        .Field("buttonTexts", &Dialog::buttonTexts)
        .Field("dialog", &Dialog::dialog)
        .Field("jumpAnim", &Dialog::jumpAnim)
        .Field("leftContainer", &Dialog::leftContainer)
        .Field("rightContainer", &Dialog::rightContainer)
        .Method("SelectOption", &Dialog::SelectOption)
        .Method("ClearAllText", &Dialog::ClearAllText);
}

void Dialog::Start() {
    // A conversation started in the same frame the dialogue was shown already shows its
    // first line: emptying the labels now would take that bubble away while it is spoken.
    if (!isTalking()) ClearAllText();
}

engine::GameObject* Dialog::BubbleOf(LocalizedText* label) {
    if (auto* follow = label->GetComponentInParent<GUIFollow>()) return follow->gameObject();
    return label->gameObject();
}

engine::GameObject* Dialog::ButtonOf(LocalizedText* label) {
    if (auto* button = label->GetComponentInParent<engine::ui::Button>())
        return button->gameObject();
    return label->gameObject();
}

// The label is given its variation before its id. Passing -1 leaves the choice to the label, and
// actualVariationId() then tells which one it took, so that the voice can match.
void Dialog::ShowInBubble(LocalizedText* bubble, const std::string& id, int variation) {
    if (!bubble) return;
    bubble->SetSelectedVariationId(variation);
    bubble->SetText(id);
    BubbleOf(bubble)->SetActive(!id.empty());
}

void Dialog::ShowButton(size_t i, const std::string& id) {
    LocalizedText* label = buttonTexts[i].get();
    if (!label) return;
    label->SetText(id);
    ButtonOf(label)->SetActive(!id.empty());
}

void Dialog::ClearAllText() {
    for (size_t i = 0; i < buttonTexts.size(); ++i) ShowButton(i, "");
    ShowInBubble(npcPlayerText.get(), "", -1);
    ShowInBubble(controlledPlayerText.get(), "", -1);
}

void Dialog::StartTalking(Character* controlledPlayer, Character* npcPlayer) {
    if (!controlledPlayer || !npcPlayer) {
        engine::Log::Error(DebugName() + ": StartTalking needs both characters");
        return;
    }
    player_ = controlledPlayer;
    npc_ = npcPlayer;
    auto follow = [](LocalizedText* label, Character* who) {
        if (!label) return;
        if (auto* f = label->GetComponentInParent<GUIFollow>()) f->target = who->textPosition;
    };
    follow(npcPlayerText.get(), npcPlayer);
    follow(controlledPlayerText.get(), controlledPlayer);

    // The answers sit on the player's side. Children move in order, so the buttons keep
    // their order as well as their local layout.
    engine::ui::RectTransform* left = leftContainer.get();
    engine::ui::RectTransform* right = rightContainer.get();
    if (left && right) {
        // With the player at x = 3 and the NPC at x = 1 the buttons go to the right container;
        // equal positions count as left. If they already sit on that side, the other container is
        // empty and nothing moves.
        const bool playerRight =
            controlledPlayer->transform()->position().x > npcPlayer->transform()->position().x;
        engine::Transform* from = playerRight ? left->transform() : right->transform();
        engine::Transform* to = playerRight ? right->transform() : left->transform();
        while (from->childCount() > 0) from->GetChild(0)->SetParent(to, false);
    }

    // At most one conversation runs at a time: two would write to the same labels and the same
    // selection fields.
    if (conversation_.valid()) conversation_.Stop();
    conversation_ = StartRoutine(Conversation());
}

void Dialog::SelectOption(int id) {
    if (!waitingForSelection || id < 0 || id >= static_cast<int>(buttonTexts.size())) return;
    LocalizedText* label = buttonTexts[static_cast<size_t>(id)].get();
    // A hidden button has no answer behind it.
    if (!label || label->text().empty()) return;
    // Closing the selection here makes a second tap in the same frame bounce off the check above,
    // before Conversation has even seen the first.
    waitingForSelection = false;
    selectedOptionId = id;
}

// An end item stays in activeDialogItem after the conversation is over, so the next start finds
// its ending here and goes on from nextStart.
std::string Dialog::ResumeItem(const DialogData& data) const {
    if (activeDialogItem.empty()) return data.startItem;
    if (const DialogEnding* ending = data.GetEnding(activeDialogItem)) return ending->nextStart;
    const DialogItem* item = data.GetItem(activeDialogItem);
    // A conversation broken off in the middle picks up the item it was at.
    if (item && !item->isEnd()) return activeDialogItem;
    // After an end item without an ending (already reported) there is nowhere to go on
    // from: the conversation begins again.
    return data.startItem;
}

engine::Routine Dialog::Conversation() {
    DialogData* data = dialog.get();
    if (!data) {
        engine::Log::Error(DebugName() + ": no DialogData to talk through (field 'dialog')");
        co_return;
    }
    activeDialogItem = ResumeItem(*data);
    // Read once for the whole run: a change of speech language is heard from the next conversation
    // on.
    const std::string speechLanguage = TextToSpeech::currentSpeechLanguage();
    while (true) {
        // Points into the asset's item list and is used across the waits below, so the list must
        // not change while a conversation runs.
        const DialogItem* item = data->GetItem(activeDialogItem);
        if (!item) {
            engine::Log::Error(DebugName() + ": " + data->path + " has no item '" +
                               activeDialogItem + "'");
            co_return;
        }
        // Without this reset the wait below would see the previous item's answer and fall straight
        // through.
        selectedOptionId = -1;
        ClearAllText();
        if (item->delay > 0) co_await engine::Seconds{item->delay};

        const std::string lineId = DialogData::LineId(item->name);
        LocalizedText* npcBubble = npcPlayerText.get();
        // An item whose line has no entry in the string table is not spoken; it goes straight to
        // its answers or its ending.
        if (Localization::Exists(lineId) && npcBubble && npc_) {
            ShowInBubble(npcBubble, lineId, -1);
            OnStartTalking.Raise(npc_.get());
            // The variation the bubble really shows is looked up again in the speech language, so
            // the voice says the same line that is read, even if the two languages differ.
            int variation = npcBubble->actualVariationId();
            const std::string spoken = Localization::Get(lineId, speechLanguage, variation);
            co_await TextToSpeech::Say(spoken, npc_->isFemale(), speechLanguage,
                                       npc_->gameObject());
            // The character may have gone while the line was spoken, hence the second check.
            if (npc_) OnEndTalking.Raise(npc_.get());
        }

        if (item->isEnd()) {
            ClearAllText();
            if (const DialogEnding* ending = data->GetEnding(activeDialogItem))
                OnDialogEnded.Raise(ending->type);
            else
                engine::Log::Error("Ending for '" + item->name + "' not found");
            co_return;
        }

        // Button i stands for targets[i]. Buttons beyond the item's options get an empty id, which
        // hides them and makes SelectOption refuse them.
        for (size_t i = 0; i < buttonTexts.size(); ++i)
            ShowButton(i, i < item->targets.size()
                              ? DialogData::OptionId(item->name, static_cast<int>(i))
                              : "");
        waitingForSelection = true;
        float waited = 0;
        size_t next = 0;
        while (selectedOptionId == -1) {
            waited += engine::Time::deltaTime();
            // Taking off only the gap leaves about 4 s on the clock, so the next button follows
            // about a second later. With three buttons the wobbles come at roughly 5, 6 and 7 s;
            // the clock then restarts from 0 and the next round begins at about 12 s.
            if (waited > kWobbleWait && !buttonTexts.empty()) {
                waited -= kWobbleGap;
                LocalizedText* label = buttonTexts[next].get();
                if (label) {
                    // The longer the label's string, the smaller the tilt in degrees: length 10
                    // gives atan(0.1), about 5.7, and length 20 about 2.9.
                    const float length = static_cast<float>(label->text().size());
                    const float amplitude =
                        std::atan(1.0f / length) * 180.0f / std::numbers::pi_v<float>;
                    StartRoutine(Wobble(ButtonOf(label)->transform(), amplitude));
                }
                if (++next == buttonTexts.size()) {
                    waited = 0;
                    next = 0;
                }
            }
            co_await engine::NextFrame{};
        }

        waitingForSelection = false;
        LocalizedText* chosen = buttonTexts[static_cast<size_t>(selectedOptionId)].get();
        // Id and variation must be taken before ClearAllText empties the buttons; the player's
        // bubble then repeats exactly the answer that was tapped.
        const std::string optionId = chosen->text();
        int variation = chosen->actualVariationId();
        ClearAllText();
        LocalizedText* playerBubble = controlledPlayerText.get();
        if (player_) {
            ShowInBubble(playerBubble, optionId, variation);
            OnStartTalking.Raise(player_.get());
            const std::string spoken = Localization::Get(optionId, speechLanguage, variation);
            co_await TextToSpeech::Say(spoken, player_->isFemale(), speechLanguage,
                                       player_->gameObject());
            if (player_) OnEndTalking.Raise(player_.get());
        }
        ShowInBubble(playerBubble, "", -1);
        // Moved on only once the answer has been spoken. A conversation broken off before this
        // asks the same item again; one broken off during the pause below resumes at the next
        // item.
        activeDialogItem = item->targets[static_cast<size_t>(selectedOptionId)];
        co_await engine::Seconds{kAfterAnswer};
    }
}

// Swings the button through one full sine, scaled by the jumpAnim envelope. With the default
// envelope and an amplitude of 5.7 it reaches about 4.3 degrees at t = 0.25 and -1.4 at t = 0.75.
// It is a routine of its own, so Conversation does not wait for it. The reference is checked again
// after each wait because the button may be gone by then.
engine::Routine Dialog::Wobble(engine::Ref<engine::Transform> button, float amplitude) {
    if (!button) co_return;
    const engine::Vec3 rest = button->localPosition();
    float t = 0;
    while (true) {
        // The clamp makes the last step land exactly on t = 1, where the sine is back at zero,
        // however long the frame was.
        t = engine::Mathf::Clamp01(t + engine::Time::deltaTime() / kWobbleTime);
        if (!button) co_return;
        button->SetLocalRotation(amplitude * jumpAnim.Evaluate(t) *
                                 std::sin(2 * std::numbers::pi_v<float> * t));
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (!button) co_return;
    button->SetLocalPosition({rest.x, rest.y, 0});
    button->SetLocalRotation(0);
}

}  // namespace game
