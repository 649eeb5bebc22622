/*
 * Turns the JSON of scene and template files into trees of detached GameObjects. Build checks the
 * limits and keys of one object, then passes it to BuildPlain or BuildInstance; these come back to
 * Build through ReadChildren and BuildTemplate. Mistakes are recorded in the LoadContext and the
 * walk goes on, with an empty object in place of one that can't be built, so callers must look at
 * the context before using the result. The context's path, class and field stack are shared by
 * these methods, and each restores what it changes. BuildScene leaves deferred work to its caller,
 * while BuildTemplate runs its own.
 */
#include "engine/data/JsonExcerpt.h"
#include "engine/data/ObjectBuilder.h"

#include <algorithm>
#include <set>

#include "engine/core/Error.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/DataLimits.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/ProjectSettings.h"

namespace engine {
namespace {
using DataLimits::kMaxObjectDepth;
using DataLimits::kMaxTemplateDepth;

std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The name errors give an object before it is built: its own, else what it will be called.
std::string DeclaredName(const Json& j) {
    if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
    if (j.contains("template") && j["template"].is_string())
        return "(instance of " + JsonExcerpt(j["template"]) + ")";
    return "GameObject";
}

// One set serves plain objects and template instances alike; it is built on the first call and
// shared from then on.
const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys{"id", "name", "active", "layer", "position", "rotation",
                                            "scale", "components", "children", "template",
                                            "overrides"};
    return keys;
}
}  // namespace

std::unique_ptr<GameObject> ObjectBuilder::Build(const Json& j) {
    if (!j.is_object()) {
        ctx_.Fail("an object", j);
        return std::make_unique<GameObject>();
    }
    std::string parentPath = ctx_.objectPath;
    // The path covers only the errors reported here and is put back before the object is built,
    // because BuildPlain and BuildInstance add the name themselves. Otherwise "Input" under "Game"
    // would show as Game/Input/Input.
    ctx_.objectPath = ChildPath(parentPath, DeclaredName(j));
    bool refused = false;
    // objectDepth_ counts the parents above, so a root has 0 and the deepest object allowed has
    // kMaxObjectDepth - 1. This test comes first, so an object refused for depth isn't counted
    // against the object limit.
    if (objectDepth_ >= kMaxObjectDepth) {
        if (!ctx_.budget().tooDeep)
            ctx_.Error(ctx_.Where() + ": objects nest deeper than " +
                       std::to_string(kMaxObjectDepth) + " levels (templates included)");
        ctx_.budget().tooDeep = true;
        refused = true;
    } else if (!ctx_.CountObject()) {
        refused = true;
    } else {
        for (auto& [key, value] : j.items())
            if (!ObjectKeys().count(key))
                ctx_.Error(ctx_.Where() + ": unknown key " + JsonExcerpt(key) + " in an object");
    }
    ctx_.objectPath = parentPath;
    // The children of a refused object are never visited, which is what ends the recursion.
    if (refused) return std::make_unique<GameObject>();
    return j.contains("template") ? BuildInstance(j) : BuildPlain(j);
}

// Changes only what the JSON names. BuildInstance relies on this: it calls this method on a
// finished template root, whose other values must stay. A value of the wrong type records an error
// and the walk goes on to the next key.
void ObjectBuilder::ReadPlacement(GameObject& go, const Json& j) {
    if (j.contains("name")) {
        if (j["name"].is_string())
            go.name = j["name"].get<std::string>();
        else
            ctx_.Fail("\"name\": a string", j["name"]);
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            go.activeSelf_ = j["active"].get<bool>();
        else
            ctx_.Fail("\"active\": true or false", j["active"]);
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        int n = -1;
        // A number outside 0..31, such as 32, fails here, isn't a string either, and so ends in
        // the last branch with the error that states the range.
        if (detail::AsInt(l, n) && n >= 0 && n < 32) {
            go.layer = n;
        } else if (l.is_string()) {
            int named = ProjectSettings::Get().LayerFromName(l.get<std::string>());
            if (named < 0)
                ctx_.Error(ctx_.Where() + ": layer \"" + l.get<std::string>() +
                           "\" is not listed in project.json");
            else
                go.layer = named;
        } else {
            ctx_.Fail("\"layer\": a layer name or a number 0..31", l);
        }
    }
    // The transform's designer values, with the ranges the rest of the engine relies on.
    static const FieldRange kPosition = FieldRange::Within(kMaxCoordinate);
    static const FieldRange kRotation = FieldRange::Within(kMaxAngle);
    static const FieldRange kScale = FieldRange::Within(kMaxScale);
    Transform* t = go.transform();
    if (j.contains("position")) {
        ctx_.PushField("position");
        Vec3 p;
        // The field is pushed first so that errors from the range check name it. A value out of
        // range never reaches the transform, and the pop below runs either way.
        if (detail::CheckFieldRange(kPosition, j["position"], ctx_)) {
            FieldTraits<Vec3>::Read(p, j["position"], ctx_);
            t->SetLocalPosition(p);
        }
        ctx_.PopField();
    }
    if (j.contains("rotation")) {
        ctx_.PushField("rotation");
        float r = 0;
        if (detail::CheckFieldRange(kRotation, j["rotation"], ctx_)) {
            FieldTraits<float>::Read(r, j["rotation"], ctx_);
            t->SetLocalRotation(r);
        }
        ctx_.PopField();
    }
    if (j.contains("scale")) {
        ctx_.PushField("scale");
        // The list may leave out z, so the factors start at 1, which scales nothing.
        float n[3] = {1, 1, 1};
        if (detail::CheckFieldRange(kScale, j["scale"], ctx_)) {
            if (detail::ReadNumbers(j["scale"], 2, 3, n))
                t->SetLocalScale({n[0], n[1], n[2]});
            else
                ctx_.Fail("[x, y] or [x, y, z]", j["scale"]);
        }
        ctx_.PopField();
    }
    // The id goes into the context of the file that holds this JSON. For an instance that is the
    // outer file, so its references can reach the template's root by this id, while ids inside the
    // template stay in the template's own context.
    if (j.contains("id")) {
        if (j["id"].is_number_integer())
            ctx_.Define(j["id"].get<long long>(), &go);
        else
            ctx_.Fail("\"id\": a whole number", j["id"]);
    }
}

std::unique_ptr<GameObject> ObjectBuilder::BuildPlain(const Json& j) {
    auto go = std::make_unique<GameObject>();
    go->name = "GameObject";
    std::string parentPath = ctx_.objectPath;
    // Set ahead of ReadPlacement, which reads the name again, so that errors found there already
    // carry the right path. A name that isn't a string is reported there.
    if (j.contains("name") && j["name"].is_string()) go->name = j["name"].get<std::string>();
    ctx_.objectPath = parentPath.empty() ? go->name : parentPath + "/" + go->name;
    ReadPlacement(*go, j);
    if (j.contains("components")) ReadComponents(*go, j["components"]);
    if (j.contains("children")) ReadChildren(*go, j["children"]);
    ctx_.objectPath = parentPath;
    return go;
}

void ObjectBuilder::ReadComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) {
        ctx_.Fail("\"components\": a list", list);
        return;
    }
    for (auto& cj : list) {
        // A bad entry is skipped and the loop goes on, so one pass reports the mistakes in the
        // rest of the list too.
        if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string()) {
            ctx_.Fail("a component {\"class\": name, \"fields\": {...}}", cj);
            continue;
        }
        std::string className = cj["class"].get<std::string>();
        const ClassInfo* cls = ClassRegistry::Find(className);
        if (!cls) {
            ctx_.Error(ctx_.Where() + ": unknown component class '" + className + "'");
            continue;
        }
        // The kind check is what makes the cast to Component below valid, and a class without a
        // create function can't be built. Transform is refused because a new GameObject already
        // has one.
        if (cls->kind != ClassKind::Component || !cls->create || cls->name == "Transform") {
            ctx_.Error(ctx_.Where() + ": '" + className + "' is not a component that can be added");
            continue;
        }
        for (auto& [key, value] : cj.items())
            if (key != "class" && key != "id" && key != "enabled" && key != "fields")
                ctx_.Error(ctx_.Where() + ": unknown key \"" + key + "\" in component '" + className + "'");
        auto* c = static_cast<Component*>(cls->create());
        go.AttachComponent(c);
        // From here to the clear at the end of the loop, Where() names this component. The errors
        // above put the class name in their own text.
        ctx_.componentClass = className;
        if (cj.contains("enabled")) {
            if (cj["enabled"].is_boolean())
                c->enabled_ = cj["enabled"].get<bool>();
            else
                ctx_.Fail("\"enabled\": true or false", cj["enabled"]);
        }
        if (cj.contains("id")) {
            if (cj["id"].is_number_integer())
                ctx_.Define(cj["id"].get<long long>(), c);
            else
                ctx_.Fail("\"id\": a whole number", cj["id"]);
        }
        if (cj.contains("fields")) ReadFields(*c, cj["fields"]);
        ctx_.componentClass.clear();
    }
}

void ObjectBuilder::ReadFields(Component& c, const Json& fields) {
    if (!fields.is_object()) {
        ctx_.Fail("\"fields\": an object", fields);
        return;
    }
    const ClassInfo& cls = c.classInfo();
    for (auto& [key, value] : fields.items()) {
        // A plain reference for the lambda below, since C++17 doesn't let a lambda capture a
        // structured binding.
        const std::string& fieldKey = key;
        const FieldInfo* found = nullptr;
        void* self = nullptr;
        // The callback can't end the visit, so the test of found keeps the first match. The
        // address of f is used after the visit, so ForEachField must pass FieldInfo objects that
        // outlive the call.
        ForEachField(cls, &c, [&](const FieldInfo& f, void* at) {
            if (!found && f.name == fieldKey) {
                found = &f;
                self = at;
            }
        });
        if (!found) {
            ctx_.Error(ctx_.Where() + ": " + cls.name + " has no field '" + key + "'");
            continue;
        }
        ctx_.PushField(key);
        found->read(self, value, ctx_);
        ctx_.PopField();
    }
}

void ObjectBuilder::ReadChildren(GameObject& go, const Json& list) {
    if (!list.is_array()) {
        ctx_.Fail("\"children\": a list", list);
        return;
    }
    // Raised around the whole list because Build reads it as the number of parents above each
    // child. BuildInstance also calls this method, and its children are added after those of the
    // template.
    ++objectDepth_;
    for (auto& cj : list) {
        if (ctx_.budget().exhausted) break;
        auto child = Build(cj);
        child->parent_ = &go;
        go.children_.push_back(std::move(child));
    }
    --objectDepth_;
}

std::unique_ptr<GameObject> ObjectBuilder::BuildTemplate(std::string_view path, LoadContext& outer,
                                                         int templateDepth, int objectDepth) {
    LoadBudget& budget = outer.budget();
    if (budget.exhausted) return std::make_unique<GameObject>();
    auto& chain = budget.templateChain;
    // The chain holds the templates being built at this moment, outermost first. With a and b in
    // it, a request for a reports "a -> b -> a".
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        std::string cycle;
        for (auto it = std::find(chain.begin(), chain.end(), path); it != chain.end(); ++it)
            cycle += *it + " -> ";
        outer.Error(outer.Where() + ": templates contain themselves: " + cycle + std::string(path));
        return std::make_unique<GameObject>();
    }
    // A scene's builder has template depth 0 and an instance in it asks for 1, so
    // kMaxTemplateDepth templates may sit inside one another.
    if (templateDepth > kMaxTemplateDepth) {
        outer.Error(outer.Where() + ": templates nest deeper than " +
                    std::to_string(kMaxTemplateDepth) + " levels");
        return std::make_unique<GameObject>();
    }
    const Json* file = nullptr;
    try {
        // A pointer, because the value is used after the try block. It must stay valid while the
        // root is built, although templates nested in it ask the cache for other files meanwhile.
        file = &AssetCache::current().TemplateJson(path);
    } catch (const std::exception& e) {
        outer.Error(outer.Where() + ": template " + JsonExcerpt(std::string(path)) + ": " + e.what());
        return std::make_unique<GameObject>();
    }
    // A context of its own keeps the template's ids apart, so two instances of one file don't
    // clash. The shared budget makes the object count and the template chain span all nested
    // files.
    LoadContext inner{std::string(path)};
    inner.checkOnly = outer.checkOnly;
    inner.ShareBudgetOf(outer);
    chain.emplace_back(path);
    std::unique_ptr<GameObject> root;
    if (!file->is_object() || !file->contains("root")) {
        inner.Error(std::string(path) + ": a template file needs \"root\": the template's object");
        root = std::make_unique<GameObject>();
    } else {
        for (auto& [key, value] : file->items())
            if (key != "root")
                inner.Error(std::string(path) + ": unknown key " + JsonExcerpt(key) +
                            " in a template file (it holds \"root\")");
        ObjectBuilder b(inner);
        b.templateDepth_ = templateDepth;
        b.objectDepth_ = objectDepth;
        root = b.Build((*file)["root"]);
    }
    // Popped once the root is built, so the same template may appear again beside this one, just
    // not inside itself.
    chain.pop_back();
    // The template's references are resolved once its whole tree exists and before its ids go away
    // with inner. This comes ahead of the copying of errors, so a reference that can't be resolved
    // is passed on too.
    inner.RunDeferred();
    for (auto& e : inner.errors()) outer.Error(e);
    return root;
}

std::unique_ptr<GameObject> ObjectBuilder::BuildInstance(const Json& j) {
    if (!j["template"].is_string()) {
        ctx_.Fail("\"template\": the path of a template file", j["template"]);
        return std::make_unique<GameObject>();
    }
    std::string parentPath = ctx_.objectPath;
    ctx_.objectPath = ChildPath(parentPath, DeclaredName(j));
    // The template's root takes the place of the instance, so the object depth is passed on
    // unchanged; only the template depth grows.
    auto root = BuildTemplate(j["template"].get<std::string>(), ctx_, templateDepth_ + 1,
                              objectDepth_);
    ctx_.objectPath = parentPath;
    // The template may have been cut short by the object limit, and overrides would then complain
    // about children that are missing only for that reason.
    if (ctx_.budget().exhausted) return root;
    if (j.contains("name") && j["name"].is_string()) root->name = j["name"].get<std::string>();
    // The path now uses the real name, which may come from the template; until the template was
    // built, only DeclaredName was available.
    ctx_.objectPath = parentPath.empty() ? root->name : parentPath + "/" + root->name;
    ReadPlacement(*root, j);
    // Applied before the instance's own components and children are added, so an override finds
    // only what the template brought.
    if (j.contains("overrides")) {
        if (!j["overrides"].is_array())
            ctx_.Fail("\"overrides\": a list", j["overrides"]);
        else
            for (auto& o : j["overrides"]) ApplyOverride(*root, o);
    }
    if (j.contains("components")) ReadComponents(*root, j["components"]);
    if (j.contains("children")) ReadChildren(*root, j["children"]);
    ctx_.objectPath = parentPath;
    return root;
}

void ObjectBuilder::ApplyOverride(GameObject& root, const Json& o) {
    if (!o.is_object()) {
        ctx_.Fail("an override {\"path\", \"class\", \"fields\"}", o);
        return;
    }
    std::string path = o.value("path", std::string());
    // Without a path the override applies to the template's root itself.
    GameObject* target = &root;
    if (!path.empty()) {
        Transform* t = root.transform()->Find(path);
        if (!t) {
            ctx_.Error(ctx_.Where() + ": the template has no child '" + path + "' to override");
            return;
        }
        target = t->gameObject();
    }
    std::string saved = ctx_.objectPath;
    if (!path.empty()) ctx_.objectPath += "/" + path;
    if (o.contains("active")) {
        if (o["active"].is_boolean())
            target->activeSelf_ = o["active"].get<bool>();
        else
            ctx_.Fail("\"active\": true or false", o["active"]);
    }
    if (o.contains("fields")) {
        std::string className = o.value("class", std::string());
        const ClassInfo* cls = ClassRegistry::Find(className);
        Component* c = nullptr;
        if (cls)
            for (auto& comp : target->components())
                if (comp->classInfo().IsA(*cls)) {
                    // The first component that passes IsA takes the fields; later matches stay as
                    // the template made them. An unknown class leaves c null and ends in the same
                    // error as a missing component.
                    c = comp.get();
                    break;
                }
        if (!c) {
            ctx_.Error(ctx_.Where() + ": no component '" + className + "' to override");
        } else {
            ctx_.componentClass = className;
            ReadFields(*c, o["fields"]);
            ctx_.componentClass.clear();
        }
    }
    ctx_.objectPath = saved;
}

// One builder serves the whole list, so the roots share the context's ids and may refer to each
// other. When the object limit is reached, the roots built so far are returned and the error is in
// ctx.
std::vector<std::unique_ptr<GameObject>> ObjectBuilder::BuildScene(const Json& file,
                                                                   LoadContext& ctx) {
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
        ctx.Error(ctx.file() + ": a scene file needs \"objects\": a list of objects");
        return roots;
    }
    for (auto& [key, value] : file.items())
        if (key != "objects")
            ctx.Error(ctx.file() + ": unknown key " + JsonExcerpt(key) +
                      " in a scene file (it holds \"objects\")");
    ObjectBuilder builder(ctx);
    for (auto& o : file["objects"]) {
        if (ctx.budget().exhausted) break;
        roots.push_back(builder.Build(o));
    }
    return roots;
}

GameObject* ObjectBuilder::Attach(std::unique_ptr<GameObject> root, Scene* scene, Transform* parent) {
    // Taken before root is moved into its owner, as the unique_ptr is empty afterwards. The
    // pointer returned doesn't own the object.
    GameObject* go = root.get();
    // A parent takes precedence and scene is then not used; without a parent, scene must not be
    // null. Only a root stores its scene, so a child's scene_ is cleared.
    if (parent) {
        go->parent_ = parent->gameObject();
        go->scene_ = nullptr;
        go->parent_->children_.push_back(std::move(root));
    } else {
        go->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    // Comes last, because whether the object becomes active depends on the place it has just been
    // linked into.
    Lifecycle::Refresh(go);
    return go;
}

}  // namespace engine
