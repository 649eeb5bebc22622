/*
 * Checks a conversation graph when it is loaded and answers the lookups made while it is played.
 * OnLoaded throws on a broken link, so Dialog can follow start items, targets and next starts by
 * name. Items and endings are found by linear search, and the pointers returned point into the
 * asset's own vectors. LineId and OptionId are the one place where string ids are built, shared by
 * GetAllStringIds and by Dialog.
 */
#include "game/dialogue/DialogData.h"

#include <set>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(DialogData)

void DialogItem::Reflect(engine::Reflector<DialogItem>& r) {
    r.Field("name", &DialogItem::name)
        .Field("delay", &DialogItem::delay)
        .Field("targets", &DialogItem::targets);
}

void DialogEnding::Reflect(engine::Reflector<DialogEnding>& r) {
    r.Field("endItem", &DialogEnding::endItem)
        .Field("nextStart", &DialogEnding::nextStart)
        .Field("type", &DialogEnding::type);
}

void DialogData::Reflect(engine::Reflector<DialogData>& r) {
    r.Field("startItem", &DialogData::startItem)
        .Field("items", &DialogData::items)
        .Field("endings", &DialogData::endings);
}

void DialogData::OnLoaded() {
    auto fail = [this](const std::string& field, const std::string& what) {
        throw engine::Error(path + ": field '" + field + "': " + what);
    };
    // All names are collected before any link is checked, because a target may name an item
    // further down the list.
    std::set<std::string> names;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string field = "items[" + std::to_string(i) + "]";
        if (items[i].name.empty()) fail(field + ".name", "expected an item name, got \"\"");
        if (!names.insert(items[i].name).second)
            fail(field + ".name", "the item '" + items[i].name + "' is named twice");
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with negative delays.
        if (!(items[i].delay >= 0))
            fail(field + ".delay",
                 "expected 0 or more seconds, got " + std::to_string(items[i].delay));
    }
    auto known = [&names](const std::string& n) { return names.count(n) > 0; };
    // This also refuses an asset without items, since no start item can then be found.
    if (!known(startItem)) fail("startItem", "there is no item '" + startItem + "'");
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t t = 0; t < items[i].targets.size(); ++t)
            if (!known(items[i].targets[t]))
                fail("items[" + std::to_string(i) + "].targets[" + std::to_string(t) + "]",
                     "there is no item '" + items[i].targets[t] + "'");
    for (size_t i = 0; i < endings.size(); ++i) {
        const std::string field = "endings[" + std::to_string(i) + "]";
        const DialogItem* end = GetItem(endings[i].endItem);
        if (!end) fail(field + ".endItem", "there is no item '" + endings[i].endItem + "'");
        // Reached only with a valid pointer, because fail throws when the item is missing.
        if (!end->isEnd())
            fail(field + ".endItem", "the item '" + end->name + "' has options, so it never ends");
        if (!known(endings[i].nextStart))
            fail(field + ".nextStart", "there is no item '" + endings[i].nextStart + "'");
    }
    // Dialog can live with this case: it logs an error at the end item, raises no OnDialogEnded,
    // and starts over from startItem next time.
    for (const DialogItem& item : items)
        if (item.isEnd() && !GetEnding(item.name))
            engine::Log::Warning(path + ": the end item '" + item.name + "' has no ending");
}

const DialogItem* DialogData::GetItem(const std::string& itemName) const {
    for (const DialogItem& item : items)
        if (item.name == itemName) return &item;
    return nullptr;
}

// If two endings name the same item, the earlier one in the list counts.
const DialogEnding* DialogData::GetEnding(const std::string& endItem) const {
    for (const DialogEnding& ending : endings)
        if (ending.endItem == endItem) return &ending;
    return nullptr;
}

// An item "start" with two targets yields "dialog_start", "dialog_start_o0" and "dialog_start_o1".
// A line id is listed even for an item that is meant to stay silent.
std::vector<std::string> DialogData::GetAllStringIds() const {
    std::vector<std::string> ids;
    for (const DialogItem& item : items) {
        ids.push_back(LineId(item.name));
        for (size_t i = 0; i < item.targets.size(); ++i)
            ids.push_back(OptionId(item.name, static_cast<int>(i)));
    }
    return ids;
}

std::string DialogData::LineId(const std::string& itemName) {
    return "dialog_" + itemName;
}

// The option number counts from 0 and is the index into both the item's targets and Dialog's
// buttons, so reordering targets means reordering their texts too.
std::string DialogData::OptionId(const std::string& itemName, int option) {
    return "dialog_" + itemName + "_o" + std::to_string(option);
}

}  // namespace game
