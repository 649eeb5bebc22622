/*
 * Builds a detached object tree from a template file or a live object, optionally places it, and
 * only then attaches it to a scene. All Instantiate overloads end in FromFile or FromLive, with
 * FromTemplate choosing between them for a TemplateRef. Live copies go through a Cloner in two
 * passes that share its map of originals to copies. The TemplateRef traits at the end load and
 * copy template fields themselves, putting off {"ref": id} lookups until the deferred step.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectBuilder.h"

namespace engine {

// Copies live hierarchies: structure first, then every reflected field with the map of
// originals to copies complete, so inner references can be pointed into the copy.
class Cloner {
public:
    // Copies names, flags, local transforms and bare components, recursing through the children,
    // and records each original with its copy in map_. Reflected fields wait for CopyFields,
    // because a reference may point at an object that this walk has not reached yet.
    std::unique_ptr<GameObject> CopyStructure(const GameObject* original) {
        auto copy = std::make_unique<GameObject>();
        copy->name = original->name;
        copy->layer = original->layer;
        copy->activeSelf_ = original->activeSelf_;
        Transform* from = original->transform();
        Transform* to = copy->transform();
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        to->SetLocalScale(from->localScale());
        map_.Map(original, copy.get());
        map_.Map(from, to);
        for (auto& c : original->components_) {
            // The new object already has a transform, filled in above, so creating another would
            // double it. It is also left out of pairs_, so CopyFields does not visit it.
            if (c.get() == from) continue;
            const ClassInfo& cls = c->classInfo();
            if (!cls.create) throw Error("Instantiate: cannot copy " + c->DebugName() + ": its class has no default constructor");
            auto* nc = static_cast<Component*>(cls.create());
            nc->enabled_ = c->enabled_;
            copy->AttachComponent(nc);
            map_.Map(c.get(), nc);
            pairs_.push_back({c.get(), nc});
        }
        for (auto& child : original->children_) {
            auto cc = CopyStructure(child.get());
            // The child's address stays the same when its unique_ptr moves into the list, so
            // pointers already in map_ remain good.
            cc->parent_ = copy.get();
            copy->children_.push_back(std::move(cc));
        }
        return copy;
    }

    // Call after CopyStructure has returned for the root, when map_ covers the whole hierarchy.
    void CopyFields() {
        for (auto& [from, to] : pairs_) {
            const ClassInfo& cls = from->classInfo();
            std::vector<std::pair<const FieldInfo*, void*>> dst;
            ForEachField(cls, to, [&](const FieldInfo& f, void* at) { dst.push_back({&f, at}); });
            size_t i = 0;
            // Both walks use the same ClassInfo and so meet the fields in the same order, which
            // lets i pair each source address with its destination. The const_cast is only there
            // to suit ForEachField; the original is passed to copy as the source.
            ForEachField(cls, const_cast<Component*>(from), [&](const FieldInfo& f, void* at) {
                f.copy(at, dst[i++].second, map_);
            });
        }
    }

private:
    CopyContext map_;
    std::vector<std::pair<const Component*, Component*>> pairs_;
};

namespace {
// A given parent must already belong to a scene, since its scene pointer is dereferenced. Without
// a parent the copy goes to the home scene.
Scene& PlaceFor(Transform* parent) {
    return parent ? *parent->gameObject()->scene() : Runtime::current().homeScene();
}

// Sets the world placement a copy will have under `parent` before it is attached, so its
// Awake already sees where it is.
void PlaceDetached(GameObject& root, Transform* parent, Vec3 position, float rotation) {
    Transform* t = root.transform();
    t->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    // World rotation 90 under a parent turned by 30 becomes local rotation 60.
    t->SetLocalRotation(parent ? rotation - parent->rotation() : rotation);
}

GameObject* FromFile(const std::string& path, Transform* parent, bool moved, Vec3 position,
                     float rotation) {
    LoadContext ctx(path);
    auto root = ObjectBuilder::BuildTemplate(path, ctx);
    // References can be resolved only once the whole tree is built. ThrowIfFailed comes after them
    // so that their errors count too, and before Attach so that a failed template never enters a
    // scene.
    ctx.RunDeferred();
    ctx.ThrowIfFailed();
    if (moved) PlaceDetached(*root, parent, position, rotation);
    return ObjectBuilder::Attach(std::move(root), &PlaceFor(parent), parent);
}

GameObject* FromLive(const GameObject* original, Transform* parent, bool moved, Vec3 position,
                     float rotation) {
    if (!original) throw Error("Instantiate: the original is null (destroyed?)");
    Cloner cloner;
    auto root = cloner.CopyStructure(original);
    cloner.CopyFields();
    if (moved) PlaceDetached(*root, parent, position, rotation);
    return ObjectBuilder::Attach(std::move(root), &PlaceFor(parent), parent);
}

GameObject* FromTemplate(const TemplateRef& t, Transform* parent, bool moved, Vec3 position,
                         float rotation) {
    // A path wins over a live object when both are set.
    if (!t.path.empty()) return FromFile(t.path, parent, moved, position, rotation);
    // wasSet stays true after the object is gone, which separates a destroyed template from one
    // that was never given.
    if (t.live.wasSet()) {
        GameObject* live = t.live.get();
        if (!live) throw Error("Instantiate: the template object was destroyed");
        return FromLive(live, parent, moved, position, rotation);
    }
    throw Error("Instantiate: no template set");
}
}  // namespace

// With moved false the position and rotation are ignored, and the copy keeps the root's own local
// placement under the new parent.
GameObject* Instantiate(const TemplateRef& original, Transform* parent) {
    return FromTemplate(original, parent, false, {}, 0);
}
GameObject* Instantiate(const TemplateRef& original, Transform* parent, Vec3 position,
                        float rotation) {
    return FromTemplate(original, parent, true, position, rotation);
}
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return FromLive(original, parent, false, {}, 0);
}
GameObject* Instantiate(const GameObject* original, Transform* parent, Vec3 position,
                        float rotation) {
    return FromLive(original, parent, true, position, rotation);
}

void FieldTraits<TemplateRef>::Read(TemplateRef& v, const Json& j, LoadContext& ctx) {
    // Clearing first means null, or a value that is refused below, leaves the template unset.
    v = TemplateRef();
    if (j.is_null()) return;
    if (j.is_string()) {
        v.path = j.get<std::string>();
        if (!DataPaths::Exists(v.path)) ctx.Error(ctx.Where() + ": no template file '" + v.path + "'");
        return;
    }
    if (j.is_object() && j.contains("ref")) {
        std::string where = ctx.Where();
        TemplateRef* target = &v;
        Json value = j;
        // Runs after this call has returned, so the JSON and location are captured by value. The
        // TemplateRef is held by address and must not move before RunDeferred. A ref that names a
        // component yields the object it sits on.
        ctx.Defer([target, value, where](LoadContext& c) {
            Object* o = c.ResolveRef(value, where);
            if (!o) return;
            GameObject* go = detail::AsTarget<GameObject>(o);
            target->live = go;
        });
        return;
    }
    ctx.Fail(Name(), j);
}

void FieldTraits<TemplateRef>::Copy(const TemplateRef& src, TemplateRef& dst, CopyContext& ctx) {
    dst.path = src.path;
    GameObject* live = src.live.get();
    // Remap lets a template inside the copied hierarchy become its counterpart in the copy.
    dst.live = live ? detail::AsTarget<GameObject>(ctx.Remap(live)) : nullptr;
}

}  // namespace engine
