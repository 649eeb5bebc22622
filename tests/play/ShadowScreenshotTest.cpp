// What a player sees of the projected shadows and the touch feedback, through the real GLES3
// renderer: the first cable's shadow on the floor while its plug is held up, the row of
// people over their shadows, and two fingers' swarms on a touch screen. The pictures are left
// in the test output folder (shadows_*.png) for a person to look at.
#include "engine/core/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/FeedbackCam.h"
#include "game/input/TouchFeedbackInstance.h"
#include "game/shadows/SimpleShadow.h"
#include "tests/play/RowFixture.h"

using ::testing::IsEmpty;

namespace {

engine::Color32 At(const engine::Image& image, engine::Vec2 screen) {
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width() - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, image.height() - 1);
    return image.Pixel(x, image.height() - 1 - y);
}
// The quarter-dark grey of a shadow on paper: neither paper nor ink.
bool IsShadow(engine::Color32 c) {
    return c.r > 120 && c.r < 235 && std::abs(c.r - c.g) < 12 && std::abs(c.r - c.b) < 12;
}
// The orange of the touch particles.
bool IsGlow(engine::Color32 c) {
    return c.r > 200 && c.g > 60 && c.g < 200 && c.b < 150 && c.r - c.b > 90;
}
int Count(const engine::Image& image, engine::Vec2 centre, float radius,
          bool (*kind)(engine::Color32)) {
    int n = 0;
    for (float dy = -radius; dy <= radius; ++dy)
        for (float dx = -radius; dx <= radius; ++dx)
            n += kind(At(image, centre + engine::Vec2{dx, dy}));
    return n;
}

class ShadowPlayTest : public RowPlayTest {
protected:
    ShadowPlayTest() : RowPlayTest(1, "shadows_") {}
};

TEST_F(ShadowPlayTest, TheFirstCableCastsItsShadowOnTheFloorWhileItsPlugIsHeldUp) {
    engine::Transform* plug = Prop("First Cable/Plug");
    ASSERT_NE(plug, nullptr);
    const engine::Vec2 start = plug->TransformPoint({0.4f, 0, 0}).xy();  // the plug's body
    finger.TouchDown(0, Screen(start));
    runtime.StepFrame(kFrame);
    const engine::Vec2 up = In("First Cable", {3.5f, 0.5f});
    for (int f = 1; f <= 60; ++f) {
        finger.MoveTo(0, Screen(start + (up - start) * (f / 60.0f)));
        runtime.StepFrame(kFrame);
    }
    Wait(0.5f);
    engine::Image held = Shoot("cable");
    auto* shadow = PropComponent<engine::LineRenderer>("First Cable/Cable/Shadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_GT(shadow->positionCount(), 20);
    // Grey along the whole shadow, wherever it does not pass under a prop.
    int grey = 0, samples = 0;
    for (int i = 2; i < shadow->positionCount() - 2; i += 4) {
        ++samples;
        grey += Count(held, Screen(shadow->GetPosition(i).xy()), 2, IsShadow) > 4;
    }
    EXPECT_GE(grey, samples * 3 / 4)
        << grey << " of " << samples << " points of the shadow are grey";
    // The plug held high: its end of the shadow lies well to the right of it and low on the floor.
    const engine::Vec3 end = shadow->GetPosition(shadow->positionCount() - 1);
    const engine::Vec3 held3 = plug->position();
    EXPECT_GT(end.x, held3.x + 0.5f);
    EXPECT_LT(end.y, held3.y - 1);
    finger.TouchUp(0);
    Wait(0.5f);
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

TEST_F(ShadowPlayTest, ThePeopleOfTheRowStandOnTheirShadows) {
    EnterRowFromTheButton();
    game::StupsController* row = Row();
    ASSERT_TRUE(row && RowReady());
    engine::Image standing = Shoot("row");
    int shaded = 0, onScreen = 0;
    for (const auto& ref : row->characters) {
        game::Character* c = ref.get();
        if (!OnScreen(c)) continue;
        ++onScreen;
        auto* s = c->transform()->Find("Shadow")->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->GetComponent<game::SimpleShadow>(), nullptr);
        const engine::Rect r = game::SpriteUtils::GetScreenRect(*s, *engine::Camera::main());
        int grey = 0;
        for (float y = r.y; y < r.yMax(); ++y)
            for (float x = r.x; x < r.xMax(); ++x) grey += IsShadow(At(standing, {x, y}));
        shaded += grey > 20;
        // The shadow lies at the feet, on the floor line.
        const engine::Vec3 feet = c->transform()->Find("Body")->position();
        EXPECT_NEAR(s->transform()->position().y, feet.y, 1e-3f);
    }
    EXPECT_GE(onScreen, 4);
    EXPECT_EQ(shaded, onScreen) << "a grey shadow under everyone on the screen";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

TEST_F(ShadowPlayTest, TwoFingersOnATouchScreenHaveASwarmEach) {
    finger.SetMousePresent(false);
    finger.SetTouchSupported(true);
    Wait(0.1f);
    const engine::Vec2 a{170, 230}, b{470, 150};
    finger.TouchDown(1, a);
    finger.TouchDown(2, b);
    for (int f = 1; f <= 30; ++f) {  // small circles, as fingers resting on the glass do
        const float t = f / 30.0f * 2 * engine::Mathf::PI;
        finger.MoveTo(1, a + engine::Vec2{std::cos(t), std::sin(t)} * 6.0f);
        finger.MoveTo(2, b + engine::Vec2{std::sin(t), std::cos(t)} * 6.0f);
        runtime.StepFrame(kFrame);
    }
    Wait(0.4f);
    engine::Image swarms = Shoot("touch_two_swarms");
    EXPECT_EQ(engine::FindObjectsOfType<game::TouchFeedbackInstance>().size(), 2u);
    EXPECT_GT(Count(swarms, a, 40, IsGlow), 30) << "a swarm round the first finger";
    EXPECT_GT(Count(swarms, b, 40, IsGlow), 30) << "a swarm round the second finger";
    EXPECT_EQ(Count(swarms, (a + b) / 2, 30, IsGlow), 0) << "nothing between them";
    finger.TouchUp(1);
    finger.TouchUp(2);
    Wait(0.5f);
    EXPECT_TRUE(engine::FindObjectsOfType<game::TouchFeedbackInstance>().empty());
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
