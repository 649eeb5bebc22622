// What the cable tests share: a cable built in code between a fixed anchor and a loose plug
// body, laid along a curve given as points, with the shipped link template (or one made
// here), and measurements of how far its hinges have pulled apart.
#pragma once
#include <algorithm>
#include <vector>
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "game/grab/GrabTestSupport.h"
#include "game/props/Cable.h"
#include "game/props/CableEnd.h"
#include "game/props/CableItem.h"

namespace cabletest {

inline constexpr const char* kLinkTemplate = "templates/cable-link.json";

struct CableSetup {
    std::vector<engine::Vec3> curve;  // the designer's points, world units (cable at the origin)
    float itemLength = 0.5f;
    float plugMass = 1;
    bool withSounds = true;
    // Where the cable meets the plug, in the plug's space: its hinge and its drawn end.
    engine::Vec2 plugAnchor{0, 0};
};

class CableTest : public grabtest::GrabTest {
protected:
    CableTest() {
        engine::Physics2D::SetGravity({0, -9.81f});
        // The cable's loops play through pooled instances heard from one listening point.
        game::SoundDefinitionPlayer::isAudioEnabled = true;
        engine::GameObject* ear = engine::GameObject::Create("Listener");
        ear->AddComponent<engine::AudioListener>();
        ear->AddComponent<game::VirtualAudioListener>();
        engine::GameObject::Create("Sound Manager")->AddComponent<game::SoundInstanceManager>();
    }

    // The anchor sits at the curve's first point, the plug at its last.
    game::Cable* MakeCable(const CableSetup& s) {
        anchor = grabtest::GrabTest::Box("anchor", s.curve.front().xy(), {0.3f, 0.3f}, 0,
                                         engine::RigidbodyType2D::Static);
        plug = grabtest::GrabTest::Box("plug", s.curve.back().xy() - s.plugAnchor, {0.4f, 0.3f});
        plug->SetMass(s.plugMass);
        if (s.plugAnchor != engine::Vec2{0, 0}) {
            auto* hinge = plug->gameObject()->AddComponent<engine::HingeJoint2D>();
            hinge->SetAutoConfigureConnectedAnchor(false);
            hinge->SetAnchor(s.plugAnchor);
            hinge->SetConnectedAnchor({0, 0});  // the last link's pivot
            // The drawn cable arrives along the point's x axis, which points into the cable.
            engine::GameObject* point =
                engine::GameObject::Create(game::CableEnd::kDefaultPointName, plug->transform());
            point->transform()->SetLocalPosition(engine::Vec3(s.plugAnchor));
            point->transform()->SetLocalRotation(180);
            plug->gameObject()->AddComponent<game::CableEnd>();
        }
        engine::GameObject* go = engine::GameObject::Create("Cable");
        go->SetActive(false);
        auto* spline = go->AddComponent<engine::BezierSplineComponent>();
        for (engine::Vec3 p : s.curve) spline->points.push_back({.position = p});
        game::Cable* cable = go->AddComponent<game::Cable>();
        cable->itemLength = s.itemLength;
        cable->startItem = anchor->gameObject();
        cable->endItem = plug->gameObject();
        cable->inbetweenItemTemplate = kLinkTemplate;
        if (s.withSounds) {
            auto& assets = engine::AssetCache::current();
            cable->dragSound.asset =
                assets.Load<game::SoundDefinition>("assets/sounds/cable-drag.json");
            cable->moveAirSound.asset =
                assets.Load<game::SoundDefinition>("assets/sounds/cable-swish.json");
            cable->tensionSound.asset =
                assets.Load<game::SoundDefinition>("assets/sounds/cable-creak.json");
        }
        go->SetActive(true);
        return cable;
    }

    // The farthest apart the two sides of any hinge of the cable are now (world units):
    // between links, at the anchor and at the plug.
    static float WidestHingeGap(game::Cable* cable) {
        float widest = 0;
        auto gap = [&](engine::HingeJoint2D* j) {
            engine::Vec2 a = j->transform()->TransformPoint(engine::Vec3(j->anchor())).xy();
            engine::Vec2 b = j->connectedBody()
                                 ->transform()
                                 ->TransformPoint(engine::Vec3(j->connectedAnchor()))
                                 .xy();
            widest = std::max(widest, (a - b).magnitude());
        };
        for (auto& item : cable->cableItems)
            if (item->joint) gap(item->joint.get());
        gap(cable->startItemJoint.get());
        gap(cable->endItem->GetComponent<engine::HingeJoint2D>());
        return widest;
    }

    engine::Rigidbody2D* anchor = nullptr;
    engine::Rigidbody2D* plug = nullptr;
};

}  // namespace cabletest
