// What a player sees of the row, through the real GLES3 renderer: the people standing in a
// row, a poke on its way down the row, and the row toppling after the hit cut. The pictures
// are left in the test output folder (row_*.png) for a person to look at.
#include "tests/play/RowFixture.h"

using ::testing::IsEmpty;

namespace {

// Dark pixels (ink) in each band of screen columns a person wide, left to right.
std::vector<int> InkColumns(const engine::Image& image, int bands) {
    std::vector<int> out(static_cast<size_t>(bands), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            engine::Color32 c = image.Pixel(x, y);
            if (c.r < 90 && c.g < 90 && c.b < 90)
                ++out[static_cast<size_t>(x * bands / image.width())];
        }
    return out;
}

// Every person wholly on the screen is drawn there with a person's worth of ink (a figure,
// not a speck), and at least `atLeast` of them are.
void ExpectPeopleDrawn(const engine::Image& image, const game::StupsController& row, int atLeast) {
    int onScreen = 0;
    for (size_t i = 0; i < row.characters.size(); ++i) {
        const engine::Rect r = row.characters[i]->screenRect();
        if (r.x < 0 || r.xMax() > image.width() || r.y < 0 || r.yMax() > image.height()) continue;
        ++onScreen;
        int ink = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                engine::Color32 c = image.Pixel(x, image.height() - 1 - y);
                ink += c.r < 90 && c.g < 90 && c.b < 90;
            }
        EXPECT_GT(ink, 60) << "person " << i << " is not drawn where it stands";
    }
    EXPECT_GE(onScreen, atLeast) << "people wholly on the screen";
}

TEST_F(RowPlayTest, TheRowStandsThePokeRunsDownItAndItTopplesAfterTheHitCut) {
    EnterRowFromTheButton();
    game::StupsController* row = Row();
    ASSERT_TRUE(row && RowReady());
    engine::Image standing = Shoot("standing");
    ExpectPeopleDrawn(standing, *row, 4);
    // People across the picture, not a lump: ink in most eighths of the screen.
    int inked = 0;
    for (int n : InkColumns(standing, 8)) inked += n > 150;
    EXPECT_GE(inked, 6);

    // A tap on the person furthest on the screen: the first one tenses and pokes.
    game::Character* far = nullptr;
    for (const auto& ref : row->characters)
        if (OnScreen(ref.get())) far = ref.get();
    ASSERT_NE(far, nullptr);
    Tap(far);
    ASSERT_TRUE(WaitFor([row] { return row->IndexOf(row->activeCharacter()) >= 2; }, 10));
    Wait(0.3f);
    engine::Image chain = Shoot("chain");
    ExpectPeopleDrawn(chain, *row, 5);

    // Through the night and hit cuts, back in from the button: the bodies lie, one falls.
    ASSERT_TRUE(PlayToward(
        row->IndexOf(row->nightCharacter()), [this] { return Ended("nightcouple"); }, 60));
    ASSERT_TRUE(PlayNightCouple());
    ASSERT_TRUE(PlayToward(
        9, [this] { return Ended("hit"); }, 60))
        << Describe();
    Wait(0.6f);
    Shoot("hit");
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Button"; }, 4));
    PressButton();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Row"; }, 3));
    ASSERT_TRUE(WaitFor(
        [row] { return row->At(3)->currentAction() == "anim-stupsrelaxed-fall-lieflat"; }, 3));
    Wait(0.25f);
    engine::Image toppling = Shoot("toppling");
    ExpectPeopleDrawn(toppling, *row, 5);
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
