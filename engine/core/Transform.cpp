/*
 * Stores each object's local position, rotation and scale and derives world values from the parent
 * chain. The setters mark cached matrices stale through the subtree, and the next read rebuilds
 * them, parents first; world rotation and scale are not cached but gathered up the chain on each
 * call. The hierarchy is also ownership: an object is held by its parent's child list or, as a
 * root, by its scene, and reparenting or reordering moves that owning pointer.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/FieldTraits.h"

namespace engine {

ENGINE_REGISTER(Transform)

namespace {
// Wraps an angle into (-180, 180]: 270 becomes -90, while 180 stays 180.
float Normalize(float degrees) {
    float d = Mathf::Repeat(degrees, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;
    // Both flags are needed: rebuilding the world matrix clears the first alone, and the second
    // then still tells that the inverse belongs to the old matrix.
    worldStale_ = inverseStale_ = true;
    for (auto& child : gameObject()->children_) child->transform()->MarkWorldStale();
}

// Compares the parent with the one last seen, so it must run after parent_ has been set. Nothing
// happens when they are equal.
void Transform::NoteParent() {
    const GameObject* p = gameObject()->parent_;
    if (p == knownParent_) return;
    knownParent_ = p;
    ++reparentCount_;
    MarkWorldStale();
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Matrix4 Transform::localToWorldMatrix() const {
    if (worldStale_) {
        // The parent's matrix is made first, so a fresh transform has fresh parents: that is
        // what lets MarkWorldStale stop at the first stale one.
        Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        worldStale_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    if (worldStale_ || inverseStale_) {
        inverse_ = localToWorldMatrix().Inverse();
        inverseStale_ = false;
    }
    return inverse_;
}

// The local position lies in the parent's space, so the parent's matrix is enough and this
// object's own need not be rebuilt.
Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return Normalize(r);
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    // Under a parent turned by 90, a world rotation of 30 is stored as -60. A root keeps the angle
    // as given: 270 stays 270 locally, though rotation() reports -90.
    SetLocalRotation(p ? Normalize(worldDegrees - p->rotation()) : worldDegrees);
}

void Transform::SetPositionAndRotation(Vec3 world, float worldDegrees) {
    SetPosition(world);
    SetRotation(worldDegrees);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return localToWorldMatrix().MultiplyPoint(local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return worldToLocalMatrix().MultiplyPoint(world);
}
Vec3 Transform::TransformDirection(Vec3 local) const {
    return Matrix4::TRS({}, rotation(), {1, 1, 1}).MultiplyVector(local);
}
// All rotation is about one axis, so the negated angle is the exact inverse.
Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return Matrix4::TRS({}, -rotation(), {1, 1, 1}).MultiplyVector(world);
}
Vec3 Transform::TransformVector(Vec3 local) const {
    return localToWorldMatrix().MultiplyVector(local);
}
Vec3 Transform::InverseTransformVector(Vec3 world) const {
    return worldToLocalMatrix().MultiplyVector(world);
}

// A transform counts as a child of itself, which also makes SetParent refuse an object as its own
// parent. A null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* oldParent = go->parent_;
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == oldParent) return;
    if (newParent && newParent->IsChildOf(this))
        throw Error("SetParent: '" + newParent->gameObject()->path() + "' is below '" +
                    go->path() + "'");

    // Read before the move, while the old parent chain still defines them.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    // Also taken early, because an object placed under a parent has its own scene_ set to null
    // below.
    Scene* scene = go->scene();

    std::unique_ptr<GameObject> owned;
    auto& from = oldParent ? oldParent->children_ : scene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [go](auto& p) { return p.get() == go; });
    // Holds the object while it is in neither list; erasing the slot without this would destroy
    // it.
    owned = std::move(*it);
    from.erase(it);

    go->parent_ = target;
    if (target) {
        go->scene_ = nullptr;
        target->children_.push_back(std::move(owned));
    } else {
        // A new root stays in the scene it was in.
        go->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    // When the local values are kept, this is what makes the cached matrices stale, since no
    // setter runs.
    NoteParent();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local scale 3. An axis on which the
        // parent's scale is 0 gets 0, avoiding a division by zero.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0});
    }
    // Counted even when the local values stay the same, since the new parent may move the object
    // in the world.
    ++changeCount_;
    // Comes last, when parent, owner and local values are all settled.
    Lifecycle::Refresh(go);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(ch.size()))
        throw Error("GetChild: index " + std::to_string(index) + " out of range for '" +
                    gameObject()->path() + "' with " + std::to_string(ch.size()) + " children");
    return ch[index]->transform();
}

// Takes one name per round: "arm/hand" looks for "arm" here, then for "hand" below it. Among
// siblings of the same name the first is followed, without going back to try the others. An empty
// path returns this transform, and a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : t->gameObject()->children_)
            if (child->name == part) {
                next = child->transform();
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto& list = go->parent_ ? go->parent_->children_ : go->scene()->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto& list = go->parent_ ? go->parent_->children_ : go->scene()->roots_;
    int from = GetSiblingIndex();
    // Out-of-range values go to the nearest end: with 4 siblings, 99 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == index) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts places after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    // Sibling order does not enter the matrices, so nothing is marked stale.
    list.insert(list.begin() + index, std::move(owned));
}

}  // namespace engine
