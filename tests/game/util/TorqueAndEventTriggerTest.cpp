// The pure couple on a body, and code bound to a widget's pointer events.
#include <gmock/gmock.h>
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventTrigger.h"
#include "game/util/EventUtils.h"
#include "game/util/SceneExtensions.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using HelpersTest = EngineTest;

TEST_F(HelpersTest, AddTorqueAtPositionTurnsClockwiseWithoutPushingAnywhere) {
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetPosition({3, 1, 0});
    wheel->AddComponent<CircleCollider2D>();
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    // Wherever the point is, the couple is the same: -2·torque·I, so an impulse of it
    // changes the angular velocity by -2·torque radians per second.
    game::SceneExtensions::AddTorqueAtPosition(body, 0.5f, {10, -4}, ForceMode2D::Impulse);
    EXPECT_NEAR(body->angularVelocity(), -1.0f * Mathf::Rad2Deg, 1e-2);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-5);
}

TEST_F(HelpersTest, AddEventTriggerCallsTheActionForItsPointerEventOnly) {
    auto* trigger = GameObject::Create("Button")->AddComponent<ui::EventTrigger>();
    int clicks = 0;
    ui::PointerEventData* seen = nullptr;
    game::EventUtils::AddEventTrigger(
        trigger, [&] { ++clicks; }, ui::EventTriggerType::PointerClick);
    game::EventUtils::AddEventTrigger(
        trigger, [&](ui::PointerEventData* e) { seen = e; }, ui::EventTriggerType::PointerDown);
    ui::PointerEventData e;
    trigger->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, nullptr);
    trigger->OnPointerDown(e);
    EXPECT_EQ(seen, &e);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
