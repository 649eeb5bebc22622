/*
 * Keeps a posture as three lists filled in step by Save, which the recursive walk calls for each
 * transform it meets. Because the entries refer to live transforms, ApplySavedPose writes straight
 * back into the hierarchy, and IndexOf lets a blend match the entries of two poses.
 */
#include "game/puppets/PuppetPose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/puppets/PhysicalPuppet.h"

namespace game {

ENGINE_REGISTER(PuppetPose)

void PuppetPose::Reflect(engine::Reflector<PuppetPose>& r) {
    r.Field("transforms", &PuppetPose::transforms)
        .Field("localPositions", &PuppetPose::localPositions)
        .Field("localRotations", &PuppetPose::localRotations)
        .MethodFn("ApplySavedPose", [](PuppetPose& p) { p.ApplySavedPose(); });
}

void PuppetPose::Clear() {
    transforms.clear();
    localPositions.clear();
    localRotations.clear();
}

void PuppetPose::Save(engine::Transform* transform) {
    // Nothing is appended for a null, which keeps the three lists the same length.
    if (!transform) return;
    transforms.emplace_back(transform);
    localPositions.push_back(transform->localPosition());
    localRotations.push_back(transform->localRotation());
}

namespace {

void SaveBelow(PuppetPose& pose, engine::Transform* t) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        pose.Save(child);
        SaveBelow(pose, child);
    }
}

}  // namespace

void PuppetPose::SavePuppetPose(engine::Transform* mainTransform, bool onlyChildren) {
    // Cleared before the null check, so saving from a null transform leaves an empty pose and not
    // the previous one.
    Clear();
    if (!mainTransform) return;
    if (!onlyChildren) Save(mainTransform);
    SaveBelow(*this, mainTransform);
}

void PuppetPose::SavePuppetPose(const PhysicalPuppet& puppet) {
    engine::GameObject* main = puppet.mainObject.get();
    if (!main) main = puppet.gameObject();
    SavePuppetPose(main->transform(), main == puppet.gameObject());
}

void PuppetPose::ApplySavedPose() const {
    for (size_t i = 0; i < transforms.size(); ++i) {
        engine::Transform* t = transforms[i].get();
        // A destroyed transform is skipped but its entry stays, so the later indices still match.
        // The length checks cover lists that were loaded as fields with unequal lengths.
        if (!t || i >= localPositions.size() || i >= localRotations.size()) continue;
        t->SetLocalPosition(localPositions[i]);
        t->SetLocalRotation(localRotations[i]);
    }
}

int PuppetPose::IndexOf(const engine::Transform* transform) const {
    for (size_t i = 0; i < transforms.size(); ++i)
        if (transforms[i].get() == transform) return static_cast<int>(i);
    return -1;
}

}  // namespace game
