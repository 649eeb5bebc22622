// How a cable lays its links along the designer's curve and ties them to its two items.
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/Cable.h"
#include "game/props/CableEnd.h"

namespace game {

namespace {
constexpr const char* kGeneratedName = "_Generated";

float AngleFromTo(engine::Vec2 from, engine::Vec2 to) {
    engine::Vec2 d = to - from;
    return std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
}
}  // namespace

void Cable::LayLinks() {
    const engine::BezierSpline& spline = line->spline();
    const float length = spline.length();
    const int count = static_cast<int>(std::floor(length / itemLength));
    if (count <= 0)
        throw engine::Error("cable " + gameObject()->path() + ": its curve is " +
                            std::to_string(length) + " long, shorter than itemLength " +
                            std::to_string(itemLength) + ", so it has no links");
    // Links are at least itemLength long and share the curve equally.
    const float step = length / static_cast<float>(count);
    engine::SplineIterator it = spline.GetIterator();
    CableItem* previous = nullptr;
    for (int i = 1; i <= count; ++i) {
        it.Advance(step);
        previous = MakeLink(i, previous, it.position(), step);
        cableItems.emplace_back(previous);
    }
}

CableItem* Cable::MakeLink(int index, CableItem* previous, engine::Vec3 localPosition,
                           float length) {
    engine::GameObject* go = engine::Instantiate(inbetweenItemTemplate, GeneratedContainer());
    go->name = "CableItem " + std::to_string(index);
    if (setLayerOfParent) go->layer = gameObject()->layer;
    // A live template may be kept inactive; its links must still be in the physics world.
    go->SetActive(true);
    auto* link = go->GetComponent<CableItem>();
    auto* body = go->GetComponent<engine::Rigidbody2D>();
    auto* box = go->GetComponent<engine::BoxCollider2D>();
    if (!link || !body || !box)
        throw engine::Error("cable " + gameObject()->path() +
                            ": inbetweenItemTemplate needs a Rigidbody2D, a BoxCollider2D and a "
                            "CableItem");

    // The body takes each pose at once, so that the hinge connected below captures its
    // reference angle from the laid pose rather than from where the template stood.
    const engine::Vec3 world = transform()->TransformPoint(localPosition);
    go->transform()->SetPosition(world);
    body->SetPosition(world.xy());
    if (previous) {
        body->SetRotation(AngleFromTo(previous->transform()->position().xy(), world.xy()));
        engine::HingeJoint2D* hinge = link->joint.get();
        if (!hinge)
            throw engine::Error("cable " + gameObject()->path() +
                                ": inbetweenItemTemplate needs a HingeJoint2D");
        hinge->SetAnchor({-length, 0});
        hinge->SetConnectedBody(previous->rb2d.get());
    } else {
        engine::HingeJoint2D* startJoint = startItemJoint.get();
        engine::Vec2 anchor = startJoint->transform()->TransformPoint(startJoint->anchor()).xy();
        body->SetRotation(AngleFromTo(anchor, world.xy()));
        // The start item's hinge holds the first link.
        if (engine::HingeJoint2D* hinge = link->joint.get()) engine::DestroyImmediate(hinge);
        link->joint = nullptr;
    }
    // The box runs from the pivot back along -x for one link length.
    box->SetSize({length, box->size().y});
    box->SetOffset({-length / 2, 0});
    return link;
}

engine::Transform* Cable::GeneratedContainer() {
    if (engine::Transform* t = _generatedContainer.get()) return t;
    engine::Transform* found = transform()->Find(kGeneratedName);
    if (!found) found = engine::GameObject::Create(kGeneratedName, transform())->transform();
    _generatedContainer = found;
    return found;
}

engine::HingeJoint2D* Cable::HingeOf(engine::GameObject* item) {
    if (auto* hinge = item->GetComponent<engine::HingeJoint2D>()) return hinge;
    auto* hinge = item->AddComponent<engine::HingeJoint2D>();
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetConnectedAnchor({0, 0});
    return hinge;
}

void Cable::ConnectEnd(engine::HingeJoint2D* joint, CableItem* link, engine::Rigidbody2D* itemBody,
                       bool raiseLimits) {
    // Connecting with equal rotations makes the pose of equal rotations the joint's zero
    // angle; the link then gets its own rotation back.
    engine::Rigidbody2D* body = link->rb2d.get();
    const float own = body->rotation();
    body->SetRotation(itemBody->rotation());
    joint->SetConnectedBody(body);
    if (raiseLimits && joint->useLimits()) {
        engine::JointAngleLimits2D limits = joint->limits();
        limits.min += 180;
        limits.max += 180;
        joint->SetLimits(limits);
    }
    body->SetRotation(own);
}

void Cable::ConnectStart(CableItem* link) {
    engine::HingeJoint2D* joint = startItemJoint.get();
    ConnectEnd(joint, link, startItem->GetComponent<engine::Rigidbody2D>(), false);
    // The first link hangs from its far end, one itemLength behind its pivot.
    joint->SetConnectedAnchor({-itemLength, 0});
}

void Cable::LimitLength(engine::HingeJoint2D* endJoint) {
    // From hinge to hinge: the first link hangs one itemLength from the start item's hinge,
    // each further link adds its own length, and the end item's hinge holds the last pivot.
    float reach = itemLength;
    for (size_t i = 1; i < cableItems.size(); ++i)
        reach += cableItems[i]->joint ? -cableItems[i]->joint->anchor().x : 0.0f;
    auto* limit = endItem->AddComponent<engine::DistanceJoint2D>();
    limit->SetAutoConfigureConnectedAnchor(false);
    limit->SetAnchor(endJoint->anchor());
    limit->SetConnectedAnchor(startItemJoint->anchor());
    limit->SetMaxDistanceOnly(true);
    limit->SetDistance(reach);
    // The items still meet each other as they would without it.
    limit->SetEnableCollision(true);
    limit->SetConnectedBody(startItem->GetComponent<engine::Rigidbody2D>());
    lengthLimitJoint = limit;
}

engine::Transform* Cable::VisualPointOf(engine::GameObject* item) {
    if (auto* end = item->GetComponent<CableEnd>()) return end->ConnectionPoint();
    return item->transform();
}

}  // namespace game
