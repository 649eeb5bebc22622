// Puppet tests: a small puppet built in code (a root with AnimationTemplateInstance and
// PhysicalPuppet, a torso body and an arm body hinged to it, no gravity unless asked) on a
// fresh runtime, and helpers to read postures.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "support/EngineTest.h"

namespace puppettest {

// One frame of the game at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;

// The difference of two angles, in (-180, 180].
inline float AngleGap(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

struct SmallPuppet {
    engine::GameObject* root = nullptr;
    engine::GameObject* torso = nullptr;
    engine::GameObject* arm = nullptr;
    engine::Rigidbody2D* torsoBody = nullptr;
    engine::Rigidbody2D* armBody = nullptr;
    game::AnimationTemplateInstance* instance = nullptr;
    game::PhysicalPuppet* puppet = nullptr;
    int finishes = 0;  // onFinish raised

    // `configure` runs on the puppet before its object wakes (designer fields).
    template <class Configure>
    static SmallPuppet Make(Configure configure) {
        SmallPuppet p;
        p.root = engine::GameObject::Create("Puppet");
        p.root->SetActive(false);
        p.root->transform()->SetPosition({1, 2, 0});
        p.torso = engine::GameObject::Create("Torso", p.root->transform());
        p.torso->transform()->SetLocalPosition({0, 1, 0});
        p.torsoBody = p.torso->AddComponent<engine::Rigidbody2D>();
        p.torso->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 1});
        p.arm = engine::GameObject::Create("Arm", p.torso->transform());
        p.arm->transform()->SetLocalPosition({0.3f, 0.4f, 0});
        p.armBody = p.arm->AddComponent<engine::Rigidbody2D>();
        p.arm->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.6f});
        auto* hinge = p.arm->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(p.torsoBody);
        p.instance = p.root->AddComponent<game::AnimationTemplateInstance>();
        p.puppet = p.root->AddComponent<game::PhysicalPuppet>();
        configure(*p.puppet);
        return p;
    }
    static SmallPuppet Make() {
        return Make([](game::PhysicalPuppet&) {});
    }
    // Wakes it; counts the finishes of its instance.
    void Activate() {
        root->SetActive(true);
        instance->onFinish.AddListener([this] { ++finishes; });
    }
};

}  // namespace puppettest
