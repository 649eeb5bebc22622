// The conversation asset: a broken graph fails with the file and the field named, the
// string ids it needs, and our bench conversation as shipped: loadable, every line written
// in every language, every end item with its ending, and the sad parting that ends the
// sub-scene reachable from the start and from every next start.
#include <gmock/gmock.h>
#include <functional>
#include <set>
#include <string>
#include "engine/core/Error.h"
#include "engine/data/Asset.h"
#include "game/dialogue/DialogData.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using game::DialogData;
using game::DialogEndingType;

// Builds the smallest sound graph: "start" offers "a" and "b", and both of those end the talk with
// an ending of their own. startItem is left at its default, so the item has to be called "start";
// under another name even the unbroken graph would be refused. Tests that want a fault change one
// field afterwards.
void Fill(DialogData& d) {
    d.path = "assets/dialogue/test.json";
    d.items = {{"start", 0, {"a", "b"}}, {"a", 0, {}}, {"b", 2, {}}};
    d.endings = {{"a", "start", DialogEndingType::PlayerLeave},
                 {"b", "start", DialogEndingType::NPCLeavePlayerSad}};
}

// One way to spoil the graph from Fill. breakIt gets a freshly filled graph, so the message can
// only come from its own fault; message leaves out the asset path, which the test puts in front.
struct Broken {
    const char* what;
    std::function<void(DialogData&)> breakIt;
    const char* message;
};

class DialogDataTest : public EngineTest {};

TEST_F(DialogDataTest, ABrokenGraphNamesTheFileTheFieldAndWhatIsWrong) {
    const Broken cases[] = {
        {"twice", [](DialogData& d) { d.items[2].name = "a"; },
         "field 'items[2].name': the item 'a' is named twice"},
        {"unnamed", [](DialogData& d) { d.items[1].name = ""; },
         "field 'items[1].name': expected an item name"},
        {"target", [](DialogData& d) { d.items[0].targets[1] = "c"; },
         "field 'items[0].targets[1]': there is no item 'c'"},
        {"start", [](DialogData& d) { d.startItem = "begin"; },
         "field 'startItem': there is no item 'begin'"},
        {"ending", [](DialogData& d) { d.endings[1].endItem = "x"; },
         "field 'endings[1].endItem': there is no item 'x'"},
        {"ending with options", [](DialogData& d) { d.endings[0].endItem = "start"; },
         "field 'endings[0].endItem': the item 'start' has options"},
        {"next start", [](DialogData& d) { d.endings[0].nextStart = "later"; },
         "field 'endings[0].nextStart': there is no item 'later'"},
        {"delay", [](DialogData& d) { d.items[2].delay = -1; },
         "field 'items[2].delay': expected 0 or more seconds"},
    };
    // A failure in one row does not stop the loop, so a single run shows every message that is
    // off.
    for (const Broken& c : cases) {
        DialogData d;
        Fill(d);
        c.breakIt(d);
        try {
            d.OnLoaded();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("assets/dialogue/test.json: ") + c.message))
                << c.what;
        }
    }
    DialogData sound;
    Fill(sound);
    EXPECT_NO_THROW(sound.OnLoaded());
    // Nothing clears the log in between, so this covers the broken graphs too. The "ending" row,
    // for example, leaves "b" without an ending, yet has to fail with its error and not also warn.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
}

TEST_F(DialogDataTest, AnEndItemWithoutItsEndingLoadsWithAWarning) {
    DialogData d;
    Fill(d);
    // Drops the ending of "b" and keeps that of "a", so exactly one warning is due. Unlike the
    // faults above, this gap must not stop the asset from loading.
    d.endings.pop_back();
    EXPECT_NO_THROW(d.OnLoaded());
    EXPECT_THAT(log.Messages(engine::LogLevel::Warning),
                ElementsAre(HasSubstr("the end item 'b' has no ending")));
}

TEST_F(DialogDataTest, LookupsTakeTheFirstMatchAndTheIdsComeLineThenOptions) {
    DialogData d;
    Fill(d);
    // A second "a" that differs only in its delay, so that 0 or 5 tells which one was found.
    // OnLoaded is not called here because it refuses duplicate names.
    d.items.push_back({"a", 5, {}});
    EXPECT_EQ(d.GetItem("a")->delay, 0);
    EXPECT_EQ(d.GetItem("zz"), nullptr);
    EXPECT_EQ(d.GetEnding("b")->type, DialogEndingType::NPCLeavePlayerSad);
    // "start" is a known item, but no ending belongs to it, so the answer is null just as for an
    // unknown name.
    EXPECT_EQ(d.GetEnding("start"), nullptr);
    // Ids follow the order of the items and options are numbered by their place in targets: the
    // two targets of "start" give o0 and o1, an end item gives its line alone. Duplicates are
    // kept, hence "dialog_a" twice.
    EXPECT_THAT(d.GetAllStringIds(),
                ElementsAre("dialog_start", "dialog_start_o0", "dialog_start_o1", "dialog_a",
                            "dialog_b", "dialog_a"));
}

TEST_F(DialogDataTest, TheBenchConversationIsWholeInEveryLanguage) {
    game::Localization::ResetToDefaults();
    auto* d = engine::AssetCache::current().Load<DialogData>("assets/dialogue/bench.json");
    ASSERT_NE(d, nullptr);
    for (const std::string& id : d->GetAllStringIds())
        for (const std::string& lang : game::Localization::languages()) {
            const auto& table = game::Localization::strings().at(lang);
            EXPECT_TRUE(table.count(id)) << id << " has no text in " << lang;
            // The missing text is already reported; going on would make at(id) throw and hide the
            // remaining gaps.
            if (!table.count(id)) continue;
            // The speech takes the English wording of the variation shown.
            EXPECT_EQ(
                game::Localization::Split(table.at(id)).size(),
                game::Localization::Split(game::Localization::strings().at("en").at(id)).size())
                << id << " in " << lang << ": variations differ from English";
        }
    std::set<DialogEndingType> kinds;
    for (const auto& item : d->items)
        if (item.isEnd()) {
            ASSERT_NE(d->GetEnding(item.name), nullptr) << item.name;
            kinds.insert(d->GetEnding(item.name)->type);
        }
    EXPECT_EQ(kinds.size(), 4u) << "every kind of ending is played";

    // From the start and from every next start some answers lead to the sad parting.
    std::function<bool(const std::string&, std::set<std::string>&)> reachesEnd =
        [&](const std::string& name, std::set<std::string>& seen) {
            // The conversation may loop back, so each item is entered once per search. False loses
            // nothing for an item seen before: its answers have been tried already or are still
            // being tried further up the recursion.
            if (!seen.insert(name).second) return false;
            const game::DialogItem* item = d->GetItem(name);
            if (item->isEnd())
                return d->GetEnding(name)->type == DialogEndingType::NPCLeavePlayerSad;
            for (const std::string& t : item->targets)
                if (reachesEnd(t, seen)) return true;
            return false;
        };
    std::set<std::string> starts{d->startItem};
    for (const auto& e : d->endings) starts.insert(e.nextStart);
    for (const std::string& s : starts) {
        // Must be fresh for each start. With a shared set, an item visited from an earlier start
        // would count as a dead end for the next one.
        std::set<std::string> seen;
        EXPECT_TRUE(reachesEnd(s, seen)) << "no sad parting after '" << s << "'";
    }
    game::Localization::ResetToDefaults();
}

}  // namespace
