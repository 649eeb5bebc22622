// The whole story scene as data: every ending and entrance of the chain of sub-scenes leads
// where the story says, the levels are the story's seven, and every animation the scene
// scripts name is among the baked animations and registered in the loaded story's animation
// manager, templates and turns where the scripts rely on them. Sub-scenes are found by the
// script they hold, so their names and ids are free.
// What does not lead where it should is listed, one line each.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>
#include "StoryWindowTest.h"
#include "engine/data/SceneManager.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimation.h"

namespace {

using nlohmann::json;

// A sub-scene of the story as the data holds it.
struct SubScene {
    std::string name;
    // Points into the document that StoryData parsed, as `state` does, so both are valid only
    // while that document is alive and unchanged.
    const json* object = nullptr;
    const json* state = nullptr;    // its SubSceneState component
    std::set<std::string> classes;  // every component class in its subtree
};

// A list member of a data object, by reference (value() would hand out a copy).
const json& ListOf(const json& object, const char* key) {
    // Static because the function returns a reference: the fallback has to outlive the call, and a
    // temporary would leave the caller's loop reading a dead object.
    static const json kNone = json::array();
    auto it = object.find(key);
    // A missing key and a value of another type both come out as an empty list, so callers can
    // loop over the result without checking first.
    return it != object.end() && it->is_array() ? *it : kNone;
}
// The same fallback for the "fields" object. It lets ListOf(FieldsOf(c), key) be chained: a
// component without fields ends as an empty list instead of an exception.
const json& FieldsOf(const json& component) {
    static const json kNone = json::object();
    auto it = component.find("fields");
    return it != component.end() && it->is_object() ? *it : kNone;
}

// Goes depth first through the object and everything below it, adding to the caller's set. A
// script deep in the subtree therefore identifies the sub-scene as well as one on its top object.
void CollectClasses(const json& object, std::set<std::string>& classes) {
    for (const json& c : ListOf(object, "components")) classes.insert(c.value("class", ""));
    for (const json& child : ListOf(object, "children")) CollectClasses(child, classes);
}

// Parses the scene once, on construction, and then only answers lookups. Its sub-scenes hold
// pointers into its own document, so use it in place: a copy's pointers would still go to the
// first object's document.
class StoryData {
public:
    StoryData() {
        std::ifstream in(std::filesystem::path(LE_SOURCE_DATA_DIR) / "scenes" / "scene.json");
        // The document must be in its final place before Walk takes addresses inside it. A missing
        // or malformed file makes parse throw, so the test fails here instead of running on empty
        // data.
        scene_ = json::parse(in);
        for (const json& root : scene_["objects"]) Walk(root);
    }

    // The sub-scene holding `script` (and, when given, `also`; without `without`).
    const SubScene* Holding(const std::string& script, const std::string& also = "",
                            const std::string& without = "") const {
        // The first match in walking order wins and further matches go unnoticed, so a row's three
        // strings have to be specific enough to single out one sub-scene.
        for (const SubScene& s : subScenes_)
            if (s.classes.count(script) && (also.empty() || s.classes.count(also)) &&
                (without.empty() || !s.classes.count(without)))
                return &s;
        return nullptr;
    }
    const SubScene* ByStateId(int id) const {
        for (const SubScene& s : subScenes_)
            if (s.state->value("id", -1) == id) return &s;
        return nullptr;
    }
    // The state ids in the order the data lists them; the position in the vector is the level
    // number.
    std::vector<int> Levels() const { return levels_; }

private:
    // Visits an object before its children, so sub-scenes are stored in document order, an outer
    // one ahead of one nested in it. Holding's first match depends on this order.
    void Walk(const json& object) {
        for (const json& c : ListOf(object, "components")) {
            // A reference without an id is kept as -1 rather than dropped, so the levels after it
            // keep their positions and one bad entry is reported as one wrong level.
            if (c.value("class", "") == "GameScene")
                for (const json& ref : ListOf(FieldsOf(c), "loadableScenes"))
                    levels_.push_back(ref.value("ref", -1));
            if (c.value("class", "") == "SubSceneState") {
                // The addresses can be kept because each loop variable on the way here is a
                // reference to an element of scene_, not a copy of it.
                SubScene s{object.value("name", ""), &object, &c, {}};
                CollectClasses(object, s.classes);
                subScenes_.push_back(s);
            }
        }
        for (const json& child : ListOf(object, "children")) Walk(child);
    }

    json scene_;
    // Filled during construction and left alone afterwards. Holding and ByStateId hand out
    // pointers to its elements, which would dangle if the vector grew later.
    std::vector<SubScene> subScenes_;
    std::vector<int> levels_;
};

// The story's rows: how each sub-scene is recognised.
struct Row {
    // The number by which the endings, entrances and level rows below refer to this sub-scene. It
    // is unrelated to the state ids in the data.
    int number;
    const char* script;
    const char* also = "";
    const char* without = "";
};
// Rows 6 and 9 share a script and are told apart by a second one. A sub-scene holding both
// CouplePlugSceneState and WalkerThirdArriveState is passed over for row 6 by `without` and taken
// for row 9 by `also`.
const Row kRows[] = {
    {1, "RunIntroState"},
    {2, "CableScene1"},
    {3, "TitleState"},
    {4, "CableScene2"},
    {5, "StupsWaitState"},
    {6, "CouplePlugSceneState", "", "WalkerThirdArriveState"},
    {7, "CableScene3"},
    {8, "SexChangeStateStart"},
    {9, "CouplePlugSceneState", "WalkerThirdArriveState"},
    {10, "WalkerUnplugState"},
    {11, "TwoHandsPlugState"},
    {12, "FingerController"},
    {13, "ChainState"},
    {14, "CableScene5"},
    {15, "TwoHandsFingersState"},
    {16, "HandSchalterState"},
    {17, "Credits"},
};

// An ending of row `from`: its name ("" = the first ending, whatever its name) and the row
// it leads to (0: it only has to exist).
struct Ending {
    int from;
    const char* name;
    int to;
};
// For example, {2, "title", 3} asks that row 2's sub-scene has an ending named "title" whose
// toState refers to the id of row 3's sub-scene. {8, "", 7} asks the same of whichever ending row
// 8 lists first.
const Ending kEndings[] = {
    {1, "", 2},
    {2, "title", 3},
    {2, "nextcable", 4},
    {3, "", 2},
    {4, "stups", 5},
    {4, "nextcable", 7},
    {5, "nightcouple", 6},
    {5, "hit", 4},
    {5, "finished", 4},
    {6, "", 5},
    {7, "sexchange", 8},
    {7, "nextcable", 9},
    {8, "", 7},
    {8, "shitfinished", 7},
    {8, "talkfinished", 7},
    {9, "", 10},
    {10, "thirdplugged", 0},
    {10, "fourthfinished", 0},
    {10, "door-exit", 11},
    {11, "", 12},
    {12, "", 13},
    {13, "", 14},
    {14, "", 15},
    {15, "", 16},
    {16, "endtitle", 17},
    {17, "", 0},
};

// An entrance of row `to` from row `from` through an ending ("" = any, or the first one
// when that one is meant) that calls `method`.
struct Entrance {
    // The target comes first here, the reverse of Ending: {4, 5, ...} is the way into row 4 coming
    // from row 5.
    int to, from;
    const char* ending;
    const char* method;
};
const Entrance kEntrances[] = {
    {4, 5, "finished", "SetStupsFinished"}, {5, 6, "", "ImmediateStupsJump"},
    {5, 4, "", "ImmediateHitNext"},         {7, 8, "shitfinished", "SetShitFinished"},
    {14, 13, "", "SetChainFinished"},
};

// The index is the level number, so the order matters: level 0 is row 1, level 3 is row 7 and
// level 6 is row 17.
const int kLevelRows[] = {1, 2, 4, 7, 9, 11, 17};

// Every animation name the scene scripts play or measure.
const char* const kAnimationNames[] = {
    "anim-cc-disconnect",
    "anim-cc-disconnected-idle",
    "anim-cc-meet1-L",
    "anim-cc-meet1-R",
    "anim-cc-meet2-L-idle",
    "anim-cc-meet2-R-idle",
    "anim-cc-meet3-L",
    "anim-cc-meet3-R",
    "anim-cc-pulledguyL-meet",
    "anim-cc-pulledguyL-puppet",
    "anim-cc-pulledguyR-meet",
    "anim-cc-pulledguyR-puppet",
    "anim-cc-seperate",
    "anim-cc-seperated-idle",
    "anim-cc-seperated-plug",
    "anim-chaindisconnected",
    "anim-chaindisconnected-slide-chainwait",
    "anim-chainidle",
    "anim-chainidle-puppet-chainidle2",
    "anim-chainidle2-chaindisconnected",
    "anim-chainimpact",
    "anim-chainpassive",
    "anim-chainwait",
    "anim-couple-plugged",
    "anim-couple-puppet-four",
    "anim-couple-puppet-three",
    "anim-direct-hit-stupstense",
    "anim-direct-poke-stupstense",
    "anim-door-walk",
    "anim-empty",
    "anim-finger-puppet",
    "anim-fourth-afterimpact",
    "anim-fourth-beforeimpact",
    "anim-fourth-idle",
    "anim-fourth-impact",
    "anim-fourth-plugged",
    "anim-fourth-unplugged",
    "anim-fourth-unplugged-walk",
    "anim-handL-approach",
    "anim-handL-puppet",
    "anim-handR-approachgrab",
    "anim-handR-plug-puppet",
    "anim-handR-puppet",
    "anim-handR_grab-handR_open",
    "anim-handR_open-move-handR_open",
    "anim-hands_disconnect-puppet",
    "anim-lie",
    "anim-lie-feedback1-lie",
    "anim-lie-feedback2-lie",
    "anim-lie-feedback3-lie",
    "anim-lie-getup-side",
    "anim-lieedge",
    "anim-lieedge-end",
    "anim-lieedge-impact",
    "anim-lieflat",
    "anim-lieflat-end",
    "anim-lieflat-impact",
    "anim-lieslope",
    "anim-plugpuppet-walk-fourth-right",
    "anim-puppet-twofingers",
    "anim-run-hitwall-lie",
    "anim-run-loop-run",
    "anim-run-turn-run",
    "anim-run-turn-run-lockcamera",
    "anim-sexchange-crouch",
    "anim-sexchange-crouch-reverse",
    "anim-sexchange-idle",
    "anim-sexchange-idle-feedback1",
    "anim-sexchange-idle-feedback2",
    "anim-sexchange-idle-feedback3",
    "anim-sexchange-idle-side",
    "anim-sexchange-idle-turn-side",
    "anim-sexchange-idlewait",
    "anim-sexchange-idlewait-aftersuck",
    "anim-sexchange-idlewait-beforesuck",
    "anim-sexchange-leave",
    "anim-sexchange-plugpins",
    "anim-sexchange-press",
    "anim-sexchange-press-idle",
    "anim-sexchange-press-wait",
    "anim-sexchange-suck",
    "anim-sexchange-turn",
    "anim-sexchange-turn-reverse",
    "anim-side",
    "anim-side-feedback1",
    "anim-side-feedback2",
    "anim-side-feedback3",
    "anim-side-leave-walk",
    "anim-side-turn-side",
    "anim-stupsrelaxed",
    "anim-stupsrelaxed-active-stupstense",
    "anim-stupsrelaxed-fall-lieedge",
    "anim-stupsrelaxed-fall-lieflat",
    "anim-stupsrelaxed-fall-lieslope",
    "anim-stupsrelaxed-leave-walk",
    "anim-stupsrelaxed-passive-0-stupstense",
    "anim-stupsrelaxed-passive-1-stupstense",
    "anim-stupsrelaxed-passive-2-stupstense",
    "anim-stupsrelaxed-turn-stupsrelaxed",
    "anim-stupstense",
    "anim-stupstense-0-stupsrelaxed",
    "anim-stupstense-1-stupsrelaxed",
    "anim-stupstense-2-stupsrelaxed",
    "anim-stupstense-hit-0-stupstense",
    "anim-stupstense-hit-1-stupstense",
    "anim-stupstense-hit-2-stupstense",
    "anim-stupstense-poke-0-stupstense",
    "anim-stupstense-poke-1-stupstense",
    "anim-stupstense-poke-2-stupstense",
    "anim-stupstense-turn-stupstense",
    "anim-talknpc",
    "anim-talknpc-talk-talknpc",
    "anim-talknpc-talkpcsad",
    "anim-talknpc-turn-leave-walk",
    "anim-talknpc-wait-talknpc",
    "anim-talkpc",
    "anim-talkpc-switch-talkpc",
    "anim-talkpc-talk-talkpc",
    "anim-talkpc-talkpcsad",
    "anim-talkpc-wait-talkpc",
    "anim-talkpcsad",
    "anim-talkpcsad-wait-talkpcsad",
    "anim-third-afterimpact",
    "anim-third-beforeimpact",
    "anim-third-idle",
    "anim-third-impact",
    "anim-third-plugged",
    "anim-walk-door",
    "anim-walk-loop-walk",
    "anim-walk-speedup-run",
    "anim-walk-stop-fourth",
    "anim-walk-stop-sexchange-idle",
    "anim-walk-stop-side",
    "anim-walk-stop-stupsrelaxed",
    "anim-walk-stop-talkpc",
    "anim-walk-stop-third",
    "anim-walk-stop-turn-sexchange-idle",
    "anim-walk-turn-walk",
};

// Each test gets a fresh fixture, so the scene file is read again for every one of them.
class StoryChainTest : public ::testing::Test {
protected:
    // Null both for an unknown number and for a row that no sub-scene matches, so callers have to
    // check the result.
    const SubScene* RowScene(int number) const {
        for (const Row& r : kRows)
            if (r.number == number) return data.Holding(r.script, r.also, r.without);
        return nullptr;
    }
    StoryData data;
};

// Problems are gathered in `missing` and asserted once at the end, so one run lists them all
// instead of stopping at the first. The rows are checked first because the later loops silently
// skip a row whose sub-scene was not found.
TEST_F(StoryChainTest, EveryEndingAndEntranceOfTheStoryLeadsWhereTheStorySays) {
    std::vector<std::string> missing;
    for (const Row& r : kRows)
        if (!RowScene(r.number))
            missing.push_back("sub-scene " + std::to_string(r.number) + ": none holds " + r.script);

    // Null gives -1, the same value as a reference that is absent from the data.
    auto idOf = [](const SubScene* s) { return s ? s->state->value("id", -1) : -1; };
    for (const Ending& e : kEndings) {
        const SubScene* from = RowScene(e.from);
        if (!from) continue;
        const json& endings = ListOf(FieldsOf(*from->state), "endings");
        const json* found = nullptr;
        // The name is wrapped in a std::string so that its text is compared; comparing the bare
        // pointers would compare addresses.
        if (std::string(e.name).empty()) {
            if (!endings.empty()) found = &endings[0];
        } else {
            // An ending without a name counts as "default". The loop has no break, so if two
            // endings share a name the last one is used.
            for (const json& end : endings)
                if (end.value("name", "default") == e.name) found = &end;
        }
        std::string what = "sub-scene " + std::to_string(e.from) + " (" + from->name +
                           ") ending '" + (std::string(e.name).empty() ? "first" : e.name) + "'";
        if (!found) {
            missing.push_back(what + ": missing");
            continue;
        }
        if (e.to == 0) continue;
        // The contains check has to come first: the json is const here, and indexing a const
        // object with an absent key is not allowed. An ending without a target becomes -1 and is
        // reported as leading to nothing.
        int target = found->contains("toState") ? (*found)["toState"].value("ref", -1) : -1;
        const SubScene* want = RowScene(e.to);
        if (!want) continue;  // reported above
        if (target != idOf(want)) {
            const SubScene* got = data.ByStateId(target);
            missing.push_back(what + ": leads to " + (got ? got->name : "nothing") + ", not to " +
                              std::to_string(e.to) + " (" + want->name + ")");
        }
    }

    for (const Entrance& in : kEntrances) {
        const SubScene *to = RowScene(in.to), *from = RowScene(in.from);
        if (!to || !from) continue;
        bool ok = false;
        // Entrances are stored with the sub-scene being entered, while endings are stored with the
        // one being left, so the two tables check both sides of a link.
        for (const json& s : ListOf(FieldsOf(*to->state), "starts")) {
            if (!s.contains("fromState") || s["fromState"].value("ref", -1) != idOf(from)) continue;
            std::string name = s.value("name", "default");
            // With "shitfinished" asked for, a start named "talkfinished" is skipped, and so is
            // one with no name, which reads as "default". A start whose name is present but empty
            // stands for any ending and is accepted.
            if (std::string(in.ending).size() && name != in.ending && name != "") continue;
            // One matching call in any of the accepted starts is enough; other calls beside it do
            // no harm.
            for (const json& call : ListOf(s, "onEnterState"))
                ok = ok || call.value("method", "") == in.method;
        }
        if (!ok)
            missing.push_back("sub-scene " + std::to_string(in.to) + " (" + to->name +
                              "): no entrance from " + std::to_string(in.from) + " (" + from->name +
                              ") calling " + in.method);
    }

    std::vector<int> levels = data.Levels();
    for (size_t i = 0; i < std::size(kLevelRows); ++i) {
        const SubScene* want = RowScene(kLevelRows[i]);
        if (!want) continue;
        // The size is tested before indexing. With six levels in the data, index 6 is reported as
        // wrong instead of being read past the end.
        if (i >= levels.size() || levels[i] != idOf(want))
            missing.push_back("level " + std::to_string(i) + " is not sub-scene " +
                              std::to_string(kLevelRows[i]) + " (" + want->name + ")");
    }
    // The loop above looks at the expected positions only, so an eighth level would pass it
    // unnoticed; this count catches it. The 7 in the message is written out and has to follow
    // kLevelRows.
    if (levels.size() != std::size(kLevelRows))
        missing.push_back("loadableScenes holds " + std::to_string(levels.size()) +
                          " levels, not 7");

    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " things of the story are missing:" << list;
}

TEST_F(StoryChainTest, EveryAnimationTheScriptsNameIsBaked) {
    std::set<std::string> baked;
    // Both folders feed one set, so an animation may lie in either of them.
    for (const char* root : {LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR}) {
        std::filesystem::path folder = std::filesystem::path(root) / "assets" / "animations";
        // Iterating a folder that does not exist would throw. If neither exists the set stays
        // empty and every name is reported, so the test cannot pass for lack of data.
        if (!std::filesystem::exists(folder)) continue;
        // Only the file name without its extension counts: an anim-lie.json in any subfolder
        // provides "anim-lie".
        for (const auto& f : std::filesystem::recursive_directory_iterator(folder))
            if (f.path().extension() == ".json") baked.insert(f.path().stem().string());
    }
    std::string list;
    int missing = 0;
    for (const char* name : kAnimationNames)
        if (!baked.count(name)) {
            list += std::string("\n  ") + name;
            ++missing;
        }
    EXPECT_EQ(missing, 0) << missing << " animations are not baked:" << list;
}

// Animations the scripts play as templates (their puppet finishes them) and those that must
// turn the figure at their end; "anim-empty" draws nothing and must not be a template.
const char* const kTemplateAnimations[] = {
    "anim-couple-puppet-three", "anim-cc-pulledguyL-puppet", "anim-cc-pulledguyR-puppet",
    "anim-handR-plug-puppet",   "anim-finger-puppet",        "anim-hands_disconnect-puppet",
};
// These names, like the template ones, also stand in kAnimationNames. A name added here should be
// added there too, since the checks on these lists skip an animation that is not registered.
const char* const kTurningAnimations[] = {
    "anim-stupsrelaxed-turn-stupsrelaxed",
    "anim-stupstense-turn-stupstense",
    "anim-stupsrelaxed-leave-walk",
    "anim-side-turn-side",
    "anim-walk-turn-walk",
    "anim-sexchange-idle-turn-side",
    "anim-run-turn-run",
    "anim-run-turn-run-lockcamera",
    "anim-talknpc-turn-leave-walk",
};

// The animation names the data itself makes up: three walking steps per walker prefix, the
// legs' two step names, and the names animation hooks wait for.
void CollectDataNamedAnimations(const json& value, std::set<std::string>& names) {
    // Searches the whole tree by key name, whatever object the key sits in, so it works on
    // templates and on the scene alike. Numbers, strings and other plain values end the recursion.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            if (it->is_string()) {
                const std::string text = it->get<std::string>();
                // The prefix "third" gives anim-plugpuppet-walk-third-idle,
                // anim-plugpuppet-walk-third-left and anim-plugpuppet-walk-third-right.
                if (key == "animprefix")
                    for (const char* end : {"-idle", "-left", "-right"})
                        names.insert("anim-plugpuppet-walk-" + text + end);
                // These fields hold the name without its "anim-" start, so it is put in front; an
                // empty field names no animation and is left out.
                if ((key == "leftAnimName" || key == "rightAnimName") && !text.empty())
                    names.insert("anim-" + text);
                // This field already holds the full name, so it goes in unchanged.
                if (key == "animationName" && !text.empty()) names.insert(text);
            }
            CollectDataNamedAnimations(*it, names);
        }
    } else if (value.is_array()) {
        for (const json& item : value) CollectDataNamedAnimations(item, names);
    }
}

class StoryAnimationsTest : public playtest::StoryWindowTest {};

// Merges the fixed list with the names found in the data, then asks the running story's manager
// for each. This goes further than looking for baked files, which says nothing about whether the
// story registers them.
TEST_F(StoryAnimationsTest, EveryAnimationTheScriptsNameIsRegisteredInTheLoadedStory) {
    // A set, so a name that both the scripts and the data use is checked and counted once.
    std::set<std::string> names(std::begin(kAnimationNames), std::end(kAnimationNames));
    const std::filesystem::path data(LE_SOURCE_DATA_DIR);
    for (const auto& f : std::filesystem::recursive_directory_iterator(data / "templates"))
        if (f.path().extension() == ".json") {
            std::ifstream in(f.path());
            CollectDataNamedAnimations(json::parse(in), names);
        }
    std::ifstream scene(data / "scenes" / "scene.json");
    CollectDataNamedAnimations(json::parse(scene), names);
    // Guards the collecting itself: if the data's keys changed, fewer names would be gathered and
    // the test would pass while checking less.
    ASSERT_TRUE(names.count("anim-plugpuppet-walk-third-left"))
        << "the walkers' prefixes were read";

    game::GUIStartGame::sceneIdToLoad = 1;  // the story as the app loads it
    engine::SceneManager::LoadScene("boot");
    // The manager is looked up after these frames have run, and the assertion below stops the test
    // if none is there, because the loops that follow dereference it.
    runtime.StepFrames(3);
    game::AnimationManager* manager = game::AnimationManager::current();
    ASSERT_NE(manager, nullptr) << "the story scene has no animation manager";

    std::vector<std::string> wrong;
    for (const std::string& name : names)
        if (!manager->FindAnimation(name)) wrong.push_back(name + ": not registered");
    // An unregistered animation is skipped here because the loop above has already listed it; the
    // same goes for the two checks that follow.
    for (const char* name : kTemplateAnimations)
        if (auto* a = manager->FindAnimation(name); a && !a->hasTemplate())
            wrong.push_back(std::string(name) + ": not a template animation");
    if (auto* empty = manager->FindAnimation("anim-empty"); empty && empty->hasTemplate())
        wrong.push_back("anim-empty: a template animation");
    for (const char* name : kTurningAnimations)
        if (auto* a = manager->FindAnimation(name); a && !a->flipDirectionAtEnd)
            wrong.push_back(std::string(name) + ": does not turn the figure at its end");
    // The failure message gives one line per problem, and its total is the size of the merged set
    // of names.
    std::string list;
    for (const std::string& w : wrong) list += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << names.size()
                               << " animations are wrong:" << list;
}

}  // namespace
