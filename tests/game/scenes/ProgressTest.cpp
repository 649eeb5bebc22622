// Level progress: recorded by sub-scene entries, persisted under "levelProgress", reported to
// analytics exactly when it rises, reset with every other preference.
#include <gmock/gmock.h>
#include <fstream>
#include <sstream>
#include "SceneTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"

namespace PlayerPrefs = engine::PlayerPrefs;
using game::GameScene;
using game::Progress;

namespace {

// Compares three views of the level progress: the value Progress returns, the stored preference
// and the events in the analytics log. Progress changes through sub-scene entries or through
// SetLevelProgress, and the two helpers read back what reached the log and the preference file.
// ResetToDefaults plays a new run: it drops what Progress holds in memory while the preferences
// stay, so the next read or write starts from the stored value.
class ProgressTest : public scenetest::SceneTest {
protected:
    // The level ids of the "game.levelProgress" events written so far.
    std::vector<int> ReportedLevels() const {
        std::vector<int> levels;
        for (const auto& line : AnalyticsLines()) {
            // The checks sit in the helper, so an event of another kind or with extra data fails
            // the test that reads the log.
            EXPECT_EQ(line["event"], "game.levelProgress");
            EXPECT_EQ(line["data"].size(), 1u) << line.dump();
            levels.push_back(line["data"]["levelId"].get<int>());
        }
        return levels;
    }
    // Reads the raw file rather than asking PlayerPrefs, to show that the value has reached the
    // disk. A missing file gives an empty string.
    std::string PrefsFile() const {
        std::ifstream in(prefs.folder() / PlayerPrefs::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ProgressTest, ReachingALevelAboveTheStoredOneStoresItAndReportsItOnce) {
    PlayerPrefs::SetInt("levelProgress", 1);
    MakeStory({"L0", "L1", "L2", "L3"});

    fsm->SetState(scenes[3]);
    EXPECT_EQ(GameScene::lastEnteredScene, 3);
    EXPECT_EQ(Progress::levelProgress(), 3);
    EXPECT_THAT(ReportedLevels(), ::testing::ElementsAre(3));
    EXPECT_NE(PrefsFile().find("\"levelProgress\": 3"), std::string::npos) << PrefsFile();

    fsm->SetState(scenes[2]);
    EXPECT_EQ(GameScene::lastEnteredScene, 2);
    EXPECT_EQ(Progress::levelProgress(), 3) << "going back lowers nothing";
    EXPECT_THAT(ReportedLevels(), ::testing::ElementsAre(3));

    // A new run reads what was stored.
    Progress::ResetToDefaults();
    EXPECT_EQ(Progress::levelProgress(), 3);
}

TEST_F(ProgressTest, ASubSceneThatIsNoLevelRecordsNothing) {
    // The 2 makes the first two sub-scenes levels; Credits gets -1 from LevelOf, and entering it
    // leaves both values at 1.
    MakeStory({"L0", "L1", "Credits"}, 2);
    fsm->SetState(scenes[1]);
    fsm->SetState(scenes[2]);
    EXPECT_EQ(GameScene::lastEnteredScene, 1);
    EXPECT_EQ(Progress::levelProgress(), 1);
    EXPECT_EQ(gameScene->LevelOf(scenes[2]), -1);
}

TEST_F(ProgressTest, OnlyARiseIsReportedNotALoweringOrTheSameValue) {
    // Starting from 0, 2 is a rise, 1 a lowering, the second 1 no change and 4 a rise again, hence
    // 2 and 4 in the log.
    Progress::SetLevelProgress(2);
    Progress::SetLevelProgress(1);  // the debug menu, say
    Progress::SetLevelProgress(1);
    Progress::SetLevelProgress(4);
    EXPECT_THAT(ReportedLevels(), ::testing::ElementsAre(2, 4));
    EXPECT_EQ(PlayerPrefs::GetInt("levelProgress"), 4);
}

TEST_F(ProgressTest, AFirstWriteIsComparedWithTheStoredValueToo) {
    PlayerPrefs::SetInt("levelProgress", 2);
    Progress::SetLevelProgress(2);  // nothing read yet: still no change
    Progress::ResetToDefaults();
    // The stored 2 is the value to beat, so 3 is reported; the 1 after the next reset is below 3
    // and is stored without a report.
    Progress::SetLevelProgress(3);
    Progress::ResetToDefaults();
    Progress::SetLevelProgress(1);
    EXPECT_THAT(ReportedLevels(), ::testing::ElementsAre(3));
    EXPECT_EQ(PlayerPrefs::GetInt("levelProgress"), 1);
}

struct FinishedCase {
    int progress;
    bool finished;
};
void PrintTo(const FinishedCase& c, std::ostream* os) {
    *os << "progress " << c.progress;
}

class ProgressFinishedTest : public ProgressTest,
                             public ::testing::WithParamInterface<FinishedCase> {};

TEST_P(ProgressFinishedTest, TheStoryIsFinishedPastTheFifthLevel) {
    PlayerPrefs::SetInt("levelProgress", GetParam().progress);
    EXPECT_EQ(Progress::finished(), GetParam().finished);
}

// 5 is the last value that is not finished and 6 the first that is.
INSTANTIATE_TEST_SUITE_P(Levels, ProgressFinishedTest,
                         ::testing::Values(FinishedCase{0, false}, FinishedCase{5, false},
                                           FinishedCase{6, true}));

TEST_F(ProgressTest, ResetFromDataDeletesEveryPreferenceWithoutReporting) {
    PlayerPrefs::SetInt("levelProgress", 4);
    PlayerPrefs::SetString("language", "de");
    PlayerPrefs::SetInt("exhibitionModeEnabled", 1);
    auto* keeper = engine::GameObject::Create("Keeper")->AddComponent<Progress>();
    const engine::ClassInfo& type = engine::TypeOf<Progress>();
    ASSERT_NE(type.FindMethod("ResetProgress"), nullptr);
    ASSERT_NE(type.FindMethod("SetLevelProgress"), nullptr);

    type.FindMethod("ResetProgress")->invoke(*keeper, {});
    EXPECT_EQ(Progress::levelProgress(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("levelProgress"));
    EXPECT_FALSE(PlayerPrefs::HasKey("language"));
    EXPECT_FALSE(PlayerPrefs::HasKey("exhibitionModeEnabled"));
    EXPECT_THAT(ReportedLevels(), ::testing::IsEmpty());

    // Had the old 4 survived in memory, 2 would be no rise; its report shows that the reset
    // cleared that value as well.
    type.FindMethod("SetLevelProgress")->invoke(*keeper, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("levelProgress"), 2);
    EXPECT_THAT(ReportedLevels(), ::testing::ElementsAre(2));
}

}  // namespace
