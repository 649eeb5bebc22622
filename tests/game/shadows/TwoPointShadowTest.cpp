// A shadow sprite stretched between the shadows of two points: its far end stays on the far
// point's shadow as that moves, its x scale is the ratio of the shadow's length to the drawn
// one, its width follows the floor's foreshortening; with one point it only follows.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shadows/ShadowUtils.h"
#include "game/shadows/TwoPointShadow.h"
#include "support/EngineTest.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/shadows/ShadowFixture.h"

using namespace engine;
using rendertest::ExpectNear;

namespace {

class TwoPointShadowTest : public EngineTest {
protected:
    TwoPointShadowTest() {
        room = GameObject::Create("Room");
        light = shadowtest::MakeLight({}, 0, -25, 30, 0.8f, room->transform());
        foot = shadowtest::Point("Foot", {0, 0, 0}, room->transform());
        head = shadowtest::Point("Head", {0, 2, 0}, room->transform());
    }
    Vec3 Projected(Vec3 p) {
        return game::ShadowUtils::GetProjectedPoint(p, *light.settings, *light.target, 0);
    }
    // A sprite at the foot's shadow whose far end (a child) is drawn at `farEnd`.
    game::TwoPointShadow* Sprite(Vec3 farEnd, bool withSource2 = true) {
        GameObject* go = shadowtest::Point("Sprite", Projected(foot->transform()->position()),
                                           room->transform());
        go->AddComponent<SpriteRenderer>();
        far = shadowtest::Point("Far end", farEnd, go->transform());
        auto* s = go->AddComponent<game::TwoPointShadow>();
        s->source1 = foot->transform();
        if (withSource2) s->source2 = head->transform();
        s->target2 = far->transform();
        return s;
    }
    void Frame() { runtime.StepFrame(1.0f / 60); }

    GameObject *room = nullptr, *foot = nullptr, *head = nullptr, *far = nullptr;
    shadowtest::Light light;
};

TEST_F(TwoPointShadowTest, TheFarEndFollowsTheShadowOfTheSecondPoint) {
    // Drawn exactly as long as the head's shadow is at the start: x scale 1.
    game::TwoPointShadow* s = Sprite(Projected({0, 2, 0}));
    Frame();
    Transform* scale = s->scaleTransform.get();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->gameObject()->name, "Sprite-ScaleTransform");
    EXPECT_EQ(scale->parent(), light.object->transform()) << "the light holds the shadow";
    EXPECT_EQ(s->transform()->parent(), scale);
    EXPECT_NEAR(scale->localScale().x, 1, 1e-4f);
    EXPECT_NEAR(scale->localScale().y, 1, 1e-4f);
    ExpectNear(far->transform()->position(), Projected({0, 2, 0}));

    struct Case {
        const char* what;
        Vec3 head;
        float xScale;
    } cases[] = {
        {"twice as high: twice as long", {0, 4, 0}, 2},
        {"lower: shorter", {0, 1, 0}, 0.5f},
        {"leaning to the side: turned and thinned", {-3, 1.5f, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        head->transform()->SetPosition(c.head);
        Frame();
        ExpectNear(far->transform()->position(), Projected(c.head), 1e-3f);
        ExpectNear(s->transform()->position(), Projected({0, 0, 0}), 1e-3f);
        if (c.xScale > 0) {
            EXPECT_NEAR(scale->localScale().x, c.xScale, 1e-3f);
            EXPECT_NEAR(scale->localScale().y, 1, 1e-3f) << "the same direction, the same width";
        }
    }
    // The last case points the shadow another way: the width is the floor's foreshortening in
    // that direction over the drawn one's.
    const Vec3 d = Projected(head->transform()->position()) - Projected({0, 0, 0});
    const float e = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    const Vec3 d0 = Projected({0, 2, 0}) - Projected({0, 0, 0});
    const float e0 = std::atan2(d0.y, d0.x) * Mathf::Rad2Deg;
    EXPECT_NEAR(scale->localScale().y,
                game::TwoPointShadow::RadiusOnEllipse(e - 90, 0.8f) /
                    game::TwoPointShadow::RadiusOnEllipse(e0 - 90, 0.8f),
                1e-3f);
    EXPECT_NEAR(scale->rotation(), e, 1e-3f);

    // The scale transform goes with the sprite.
    Ref<GameObject> holder = scale->gameObject();
    Destroy(s->gameObject());
    Frame();
    EXPECT_FALSE(holder.get());
}

TEST_F(TwoPointShadowTest, WithOnePointTheSpriteFollowsItsShadowUnderTheLight) {
    game::TwoPointShadow* s = Sprite({1, 0, 0}, false);
    s->zOffset = -0.25f;
    foot->transform()->SetPosition({2, 1, 0});
    Frame();
    EXPECT_EQ(s->scaleTransform.get(), s->transform());
    EXPECT_EQ(s->transform()->parent(), light.object->transform());
    ExpectNear(s->transform()->position(), Projected({2, 1, 0}) + Vec3{0, 0, -0.25f});
    EXPECT_EQ(s->transform()->localScale().x, 1);

    auto* drawing = s->GetComponent<SpriteRenderer>();
    foot->SetActive(false);
    Frame();
    EXPECT_FALSE(drawing->enabled()) << "not drawn while its source is hidden";
    foot->SetActive(true);
    Frame();
    EXPECT_TRUE(drawing->enabled());
}

// A far end drawn on the sprite's own position gives no length to stretch by: one error,
// and the sprite keeps its drawn length instead of dividing by zero.
TEST_F(TwoPointShadowTest, AFarEndOnTheSpriteItselfIsAnErrorAndNoStretch) {
    game::TwoPointShadow* s = Sprite(Projected({0, 0, 0}));
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "target2 lies on the sprite's own position"));
    head->transform()->SetPosition({0, 5, 0});
    Frame();
    EXPECT_EQ(s->scaleTransform->localScale().x, 1);
    EXPECT_TRUE(std::isfinite(s->scaleTransform->localScale().y));
}

}  // namespace
