// What the shadow tests share: a light (ShadowSettings and ShadowTarget on one object, its
// position the floor's origin, its rotation the floor's tilt) and plain points to cast
// shadows of.
#pragma once
#include <cmath>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "game/shadows/ShadowSettings.h"
#include "game/shadows/ShadowTarget.h"

namespace shadowtest {

struct Light {
    engine::GameObject* object = nullptr;
    game::ShadowSettings* settings = nullptr;
    game::ShadowTarget* target = nullptr;
};

inline Light MakeLight(engine::Vec3 floor = {}, float floorRotation = 0, float lightAngle = -25,
                       float lightAngleZ = 0, float distScaleFactor = 0.8f,
                       engine::Transform* parent = nullptr) {
    Light l;
    l.object = engine::GameObject::Create("Light", parent);
    l.object->transform()->SetPositionAndRotation(floor, floorRotation);
    l.settings = l.object->AddComponent<game::ShadowSettings>();
    l.settings->lightAngle = lightAngle;
    l.settings->lightAngleZ = lightAngleZ;
    l.settings->distScaleFactor = distScaleFactor;
    l.target = l.object->AddComponent<game::ShadowTarget>();
    return l;
}

inline engine::GameObject* Point(const std::string& name, engine::Vec3 at,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go;
}

inline float TanDeg(float degrees) {
    return std::tan(degrees * engine::Mathf::Deg2Rad);
}

}  // namespace shadowtest
