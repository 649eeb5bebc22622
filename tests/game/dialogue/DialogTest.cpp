// The talk played headless: the walk up, the lines in bubbles and in speech, answers tapped
// too early, the nudging wobble, each of the four endings acted out and what follows it
// (meeting again further on, or the end of the sub-scene), and the conversation's
// failures: a missing line, a missing text, an end item without an ending.
#include "tests/game/dialogue/DialogFixture.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/RectTransform.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

using game::DialogEndingType;

TEST_F(DialogTest, TheWomanWalksUpAndTheStrangerStandsFacingHerWhereHerWalkEnds) {
    Enter();
    ASSERT_EQ(ScriptState(), talk.approach);
    EXPECT_TRUE(talk.npc->isFemale() != talk.player->isFemale()) << "the other gender";
    // Has to be read before any frame moves her: her position plus the offset of the queued
    // animations is where the walk will end. The checks on the stranger, the bench and her arrival
    // are all measured from this point.
    const engine::Vec3 walkEnd =
        talk.player->transform()->position() + talk.player->GetQueuedAnimWorldOffset();
    EXPECT_EQ(talk.player->queueEndAction(), "anim-talkpc");
    EXPECT_EQ(talk.npc->lookDir(), game::Direction::Right);
    EXPECT_EQ(talk.player->queueEndLookDir(), game::Direction::Left);
    // 189 animation pixels in front of her: she faces left, so he stands to her left.
    EXPECT_NEAR(talk.npc->transform()->position().x, walkEnd.x - 189.0f / 80, 1e-3);
    // Counted from where her walk ends, he stands 189 / 80 = 2.3625 units to the left and the
    // bench another 1.1, so 3.4625 in all.
    EXPECT_NEAR(talk.bench->position().x, talk.npc->transform()->position().x - 1.1f, 1e-3)
        << "the bench behind him";

    ASSERT_TRUE(WaitFor([this] { return ScriptState() == talk.talk; }, 10));
    EXPECT_NEAR(talk.player->transform()->position().x, walkEnd.x, 1e-3);
    EXPECT_TRUE(talk.dialog->gameObject()->activeInHierarchy());
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

TEST_F(DialogTest, AnAnswerTappedWhileTheLineIsSpokenIsIgnoredAndTheWomanSaysTheOneShown) {
    Enter();
    ASSERT_TRUE(WaitFor([this] { return NpcBubble()->text() == "dialog_start"; }, 10));
    EXPECT_TRUE(Shown(NpcBubble()));
    EXPECT_FALSE(Shown(Button(0)));
    EXPECT_EQ(talk.npc->currentAction(), "anim-talknpc-talk-talknpc");
    // 18 frames at 60 per second, which lands in the middle of the spoken line.
    Wait(0.3f);
    talk.dialog->SelectOption(1);  // still speaking: nothing is offered yet
    talk.dialog->SelectOption(0);
    // -1 stands for no answer. Early taps are dropped, not kept for later; a remembered one would
    // answer the question the moment its buttons appear.
    EXPECT_EQ(talk.dialog->selectedOptionId, -1);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Item(), "start");
    EXPECT_EQ(talk.npc->currentAction(), "anim-talknpc") << "he listens again";
    EXPECT_EQ(Button(0)->text(), "dialog_start_o0");
    EXPECT_EQ(Button(1)->text(), "dialog_start_o1");
    EXPECT_TRUE(Shown(Button(0)) && Shown(Button(1)));

    // Taken before the tap, because a text can have several variations: the bubble has to repeat
    // the very wording the button showed, not just use the same id.
    const std::string shown = Button(1)->textComponent->text;
    // Both taps fall before the next frame. Option 1 leads to "birds" and option 0 to "sit", so
    // the item reached below also proves which tap counted.
    talk.dialog->SelectOption(1);
    talk.dialog->SelectOption(0);  // the first tap wins
    runtime.StepFrame(kFrame);
    EXPECT_EQ(PlayerBubble()->text(), "dialog_start_o1");
    EXPECT_EQ(PlayerBubble()->textComponent->text, shown);
    EXPECT_TRUE(Shown(PlayerBubble()));
    EXPECT_FALSE(Shown(NpcBubble()));
    EXPECT_FALSE(Shown(Button(0)));
    EXPECT_EQ(talk.player->currentAction(), "anim-talkpc-talk-talkpc");
    ASSERT_TRUE(WaitFor([this] { return Item() == "birds"; }, 10));
    EXPECT_FALSE(Shown(PlayerBubble()));
    ASSERT_TRUE(WaitFor([this] { return NpcBubble()->text() == "dialog_birds"; }, 2));
    EXPECT_THAT(Unspoken(), IsEmpty()) << "every line is recorded";
}

TEST_F(DialogTest, UnansweredButtonsWobbleOneAfterAnotherThenRest) {
    Enter();
    ASSERT_TRUE(WaitForAnswers());
    engine::Transform* first = talk.dialog->ButtonOf(Button(0))->transform();
    engine::Transform* second = talk.dialog->ButtonOf(Button(1))->transform();
    const engine::Vec3 rest = first->localPosition();
    // Gives the largest tilt to either side over the given time. It also moves the clock on, so
    // the calls below follow one another on a single timeline: 4.9 s, then up to 5.5 s, then up to
    // 6.5 s. Changing one duration shifts every later window.
    auto peak = [this](engine::Transform* t, float seconds) {
        float most = 0;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            runtime.StepFrame(kFrame);
            most = std::max(most, std::abs(t->localRotation()));
        }
        return most;
    };
    EXPECT_EQ(peak(first, 4.9f), 0) << "quiet for five seconds";
    // "dialog_start_o0" has 15 characters: atan(1/15) = 3.81 degrees at most.
    const float amplitude = std::atan(1.0f / 15) * 180 / 3.14159265f;
    const float firstPeak = peak(first, 0.6f);
    // The lower bound is loose, about 1.1 of 3.8 degrees, since frames sample the swing and need
    // not hit its peak. The upper bound only allows for rounding.
    EXPECT_GT(firstPeak, 0.3f * amplitude);
    EXPECT_LE(firstPeak, amplitude + 1e-3f);
    // Exactly zero, not nearly: the wobble has to put the button back, or small remainders would
    // add up over the repeats.
    EXPECT_EQ(first->localRotation(), 0);
    EXPECT_EQ(first->localPosition().x, rest.x);
    EXPECT_GT(peak(second, 1.0f), 0) << "the second one second later";
    // Then a rest of five seconds (the second wobble ended 0.2 s ago), and again.
    float quiet = 0;
    // 0.2 s of the rest have passed already, so these 4.3 s end at 4.5 s, inside the five. The 0.8
    // s measured afterwards reach 5.3 s and so take in the start of the next round.
    for (int i = 0; i < static_cast<int>(4.3f / kFrame); ++i) {
        runtime.StepFrame(kFrame);
        quiet =
            std::max({quiet, std::abs(first->localRotation()), std::abs(second->localRotation())});
    }
    EXPECT_EQ(quiet, 0) << "then a rest";
    EXPECT_GT(peak(first, 0.8f), 0) << "and again";
}

// A route through the bench conversation: the options picked in turn from "start", the item where
// they lead and the kind of ending due there. {0, 1} goes from "start" to "sit" and from there to
// "hurry".
struct EndingCase {
    const char* name;
    std::vector<int> answers;
    DialogEndingType type;
    const char* endItem;
};

class DialogEndingTest : public DialogTest, public ::testing::WithParamInterface<EndingCase> {};

// Each ending is acted out; the three partings meet again further on, where the talk goes
// on from the ending's next start; the sad parting ends the sub-scene.
TEST_P(DialogEndingTest, TheEndingIsActedOutAndThePairMeetAgainOrTheSceneEnds) {
    const EndingCase& c = GetParam();
    Enter();
    // Answer waits for the buttons before it taps, so the route does not depend on how long the
    // lines take to speak.
    for (int a : c.answers) Answer(a);
    ASSERT_TRUE(WaitFor([this] { return !endedWith.empty(); }, 20)) << "stuck at " << Item();
    EXPECT_THAT(endedWith, ElementsAre(c.type));
    EXPECT_EQ(Item(), c.endItem);
    EXPECT_FALSE(Shown(NpcBubble()) || Shown(Button(0)) || Shown(PlayerBubble()));
    // Both positions are noted as the ending begins, before anyone has walked off; the later
    // comparisons need them to tell the directions.
    const float npcX = talk.npc->transform()->position().x;
    const float playerX = talk.player->transform()->position().x;

    const bool npcLeaves =
        c.type == DialogEndingType::NPCLeavePlayerSad || c.type == DialogEndingType::BothLeave;
    // The last action in his queue tells his part: he walks on if he leaves, stands sad if she
    // leaves him so, and otherwise goes back to his usual stance.
    EXPECT_EQ(talk.npc->queueEndAction(), npcLeaves ? "anim-walk-loop-walk"
                                          : c.type == DialogEndingType::PlayerLeaveNPCSad
                                              ? "anim-talkpcsad"
                                              : "anim-talknpc");
    // This holds for all four endings, whoever leaves: the camera keeps the woman in view, so it
    // is he who drops out of the picture even when she is the one walking.
    ASSERT_TRUE(WaitFor([this] { return !talk.npc->isVisible(); }, 30)) << "someone walks off";
    if (npcLeaves) {
        // He stood to her left, so away from her means a smaller x.
        EXPECT_LT(talk.npc->transform()->position().x, npcX) << "he walks off away from her";
    }

    if (c.type == DialogEndingType::NPCLeavePlayerSad) {
        ASSERT_TRUE(WaitFor([this] { return !endings.empty(); }, 3));
        EXPECT_THAT(endings, ElementsAre("talkfinished"));
        EXPECT_EQ(talk.player->queueEndAction(), "anim-talkpcsad");
    } else {
        ASSERT_TRUE(WaitFor([this] { return ScriptState() == talk.approach; }, 6));
        // She came walking to the left, so the way back is towards a larger x.
        EXPECT_GT(talk.player->transform()->position().x, playerX)
            << "she has turned and walked back the way she came";
        ASSERT_TRUE(WaitFor([this] { return ScriptState() == talk.talk; }, 15));
        // She walks on the way she now faces and meets him again, facing her.
        EXPECT_NE(talk.npc->lookDir(), talk.player->lookDir());
        // "again" waits a second (its delay) with nothing shown, then he speaks.
        EXPECT_EQ(Item(), "again");
        // The clock starts on the frame where the talk state is first seen, which can be a frame
        // off; hence the tolerance of two frames around the one second.
        const float met = engine::Time::time();
        ASSERT_TRUE(WaitFor([this] { return NpcBubble()->text() == "dialog_again"; }, 5));
        EXPECT_NEAR(engine::Time::time() - met, 1.0f, 2 * kFrame);
        EXPECT_TRUE(talk.npc->isVisible());
        EXPECT_THAT(endings, IsEmpty());
    }
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

// The names become part of the test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Endings, DialogEndingTest,
    ::testing::Values(
        EndingCase{"PlayerLeave", {0, 1}, DialogEndingType::PlayerLeave, "hurry"},
        EndingCase{"PlayerLeaveNPCSad", {1, 1}, DialogEndingType::PlayerLeaveNPCSad, "gone"},
        EndingCase{"NPCLeavePlayerSad", {1, 0, 1}, DialogEndingType::NPCLeavePlayerSad, "goodbye"},
        EndingCase{"BothLeave", {0, 0, 0}, DialogEndingType::BothLeave, "tomorrow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TheAnswersSitOnTheWomansSide) {
    engine::Transform* left = talk.dialog->leftContainer->transform();
    engine::Transform* right = talk.dialog->rightContainer->transform();
    engine::Transform* first = talk.dialog->ButtonOf(Button(0))->transform();
    // The story is never entered here, so the dialogue object has to be switched on by hand before
    // StartTalking is called directly.
    talk.dialog->gameObject()->SetActive(true);
    talk.player->transform()->SetPosition({3, 0, 0});
    talk.dialog->StartTalking(talk.player, talk.npc);
    EXPECT_EQ(left->childCount(), 0);
    ASSERT_EQ(right->childCount(), 2);
    EXPECT_EQ(right->GetChild(0), first) << "in option order";
    // Only she is moved between the two calls, so the side follows from her position alone. The
    // same buttons change their parent: the right container ends up empty and no copies are left
    // behind.
    talk.player->transform()->SetPosition({-3, 0, 0});
    talk.dialog->StartTalking(talk.player, talk.npc);
    EXPECT_EQ(right->childCount(), 0);
    ASSERT_EQ(left->childCount(), 2);
    EXPECT_EQ(left->GetChild(0), first);
}

TEST_F(DialogTest, AMissingLineIsSilentAMissingTextIsReportedAndAMissingEndingLogged) {
    game::DialogData broken;
    broken.path = "assets/dialogue/broken.json";
    broken.startItem = "unwritten";
    broken.items = {{"unwritten", 0, {"alsounwritten"}}, {"alsounwritten", 0, {}}};
    // The graph is handed over without OnLoaded, so it is played as it stands, end item without
    // ending included. It lives on this test's stack, which is why the pointer is cleared at the
    // end.
    talk.dialog->dialog.asset = &broken;
    Enter();
    bool bubble = false;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Looked at before every frame of the wait, so a bubble that flashes up only briefly
            // is noticed as well.
            bubble = bubble || Shown(NpcBubble());
            return talk.dialog->waitingForSelection;
        },
        10));
    EXPECT_FALSE(bubble) << "a line missing from the table shows no bubble";
    EXPECT_EQ(talk.npc->currentAction(), "anim-talknpc") << "and he does not speak";
    ASSERT_TRUE(Shown(Button(0)));
    EXPECT_FALSE(Shown(Button(1))) << "one option, one button";
    EXPECT_THAT(log.Messages(engine::LogLevel::Warning),
                Contains(HasSubstr("dialog_unwritten_o0 not found")));
    EXPECT_FALSE(Button(0)->textComponent->text.empty()) << "the id's fallback text, not nothing";
    // "unwritten" has one target, so index 1 is past its options. The tap must be ignored and must
    // leave option 0 free to be chosen.
    talk.dialog->SelectOption(1);  // hidden: no answer behind it
    EXPECT_EQ(talk.dialog->selectedOptionId, -1);
    talk.dialog->SelectOption(0);
    // Reaching the item is not enough: the talk must also have stopped by itself, although no
    // ending tells it how to go on.
    ASSERT_TRUE(
        WaitFor([this] { return Item() == "alsounwritten" && !talk.dialog->isTalking(); }, 10));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error),
                ElementsAre(HasSubstr("Ending for 'alsounwritten' not found")));
    // Without an ending there is no kind to report, so listeners are not called at all.
    EXPECT_THAT(endedWith, IsEmpty());

    // Started again, the talk begins anew instead of going nowhere.
    talk.dialog->StartTalking(talk.player, talk.npc);
    EXPECT_EQ(Item(), "unwritten");
    // The asset is a local of this test; the dialogue outlives it and must not keep a pointer to
    // it.
    talk.dialog->dialog.asset = nullptr;
}

// The talk as a sub-scene's data places it (tests/game/dialogue/talk-scene.json): the
// template instance, the references into it and the figures' anchors all bind, and the talk
// runs from the walk to her answer.
TEST_F(DialogTest, TheTalkPlacedFromDataRuns) {
    std::ifstream in(std::string(LE_SOURCE_DATA_DIR) + "/../tests/game/dialogue/talk-scene.json");
    ASSERT_TRUE(in.good());
    engine::SceneManager::LoadSceneFromJson("talk-test", nlohmann::json::parse(in));
    // Checked before anything is looked up: a reference that failed to bind is easier to read from
    // its log entry than from a null pointer later on.
    ASSERT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
    engine::GameObject* root = engine::FindRootObject("Talk");
    ASSERT_NE(root, nullptr);
    // The loaded root is still inactive, so the search has to include inactive objects; that is
    // what the argument true asks for.
    auto* talkState = root->GetComponentInChildren<game::TalkState>(true);
    auto* approach = root->GetComponentInChildren<game::TalkApproachState>(true);
    ASSERT_TRUE(talkState && approach);
    game::Dialog* d = talkState->dialog.get();
    ASSERT_NE(d, nullptr) << "the reference into the template instance";
    ASSERT_NE(d->dialog.get(), nullptr);
    EXPECT_EQ(d->dialog->path, "assets/dialogue/bench.json");
    ASSERT_NE(talkState->switchSound.get(), nullptr);
    // The dialogue starts switched off and is found active once the first line is up, so it is the
    // running talk that turns it on.
    EXPECT_FALSE(d->gameObject()->activeSelf());
    // The camera still follows the fixture's own woman. It has to be pointed at the one from the
    // data before the root is switched on, so that the walk starts with the right figure in view.
    camera->GetComponent<talktest::FollowPlayer>()->target = approach->player->transform();

    // Switching the root on is all that starts the talk here; the fixture's story is not entered.
    root->SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return d->npcPlayerText->text() == "dialog_start"; }, 10));
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_TRUE(approach->npc->isVisible());
    EXPECT_LT(approach->bench->position().x, approach->npc->transform()->position().x);
    ASSERT_TRUE(WaitFor([&] { return d->waitingForSelection; }, 10));
    d->SelectOption(0);
    // One frame lets the dialogue take up the answer and fill her bubble. Option 0 of "start" then
    // leads on to "sit".
    runtime.StepFrame(kFrame);
    EXPECT_EQ(d->controlledPlayerText->text(), "dialog_start_o0");
    ASSERT_TRUE(WaitFor([&] { return d->activeDialogItem == "sit"; }, 10));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
