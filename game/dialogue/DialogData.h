// A conversation as a small graph, a data asset ({"class": "DialogData", ...} under
// data/assets/dialogue/): items are lines the NPC says, each followed by the player's
// answer options, each option leading to the next item; an item without options ends the
// conversation with the ending named for it. Texts live in the string table under
// "dialog_<item>" (the line) and "dialog_<item>_o<i>" (option i).
#pragma once
#include <string>
#include <vector>
#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"
#include "game/dialogue/DialogEndingType.h"

namespace game {

struct DialogItem {
    ENGINE_STRUCT(DialogItem)
    std::string name;
    // Seconds of game time before the item is shown; 0 = none.
    float delay = 0;
    // For each answer option, the item that follows it; empty: an end item.
    std::vector<std::string> targets;

    bool isEnd() const { return targets.empty(); }
    static void Reflect(engine::Reflector<DialogItem>& r);
};

struct DialogEnding {
    ENGINE_STRUCT(DialogEnding)
    std::string endItem;
    // The item the next conversation of this pair starts with.
    std::string nextStart;
    DialogEndingType type = DialogEndingType::NPCLeavePlayerSad;
    static void Reflect(engine::Reflector<DialogEnding>& r);
};

class DialogData : public engine::Asset {
    ENGINE_CLASS(DialogData, engine::Asset)
public:
    std::string startItem = "start";
    std::vector<DialogItem> items;
    std::vector<DialogEnding> endings;

    static void Reflect(engine::Reflector<DialogData>& r);
    // Checks the graph: unique item names, every target, start and next start an item of
    // the asset, every ending on an end item. Throws engine::Error naming the file and the
    // field; an end item without an ending is only a warning (the run reports it too).
    void OnLoaded() override;

    // The first item or ending of that name, or null.
    const DialogItem* GetItem(const std::string& itemName) const;
    const DialogEnding* GetEnding(const std::string& endItem) const;
    // Every string id the asset needs: for each item its line id, then its option ids.
    std::vector<std::string> GetAllStringIds() const;

    static std::string LineId(const std::string& itemName);
    static std::string OptionId(const std::string& itemName, int option);
};

}  // namespace game
