/*
 * Answers which roles a component plays by running the dynamic_casts once per class and
 * remembering the result under its ClassInfo. RolesOf fills that list on first sight of a class;
 * InterfaceOf then reaches an interface by adding the stored offset to the component's address.
 * RectTransformOf skips the list and compares ClassInfo addresses directly.
 */
#include "engine/ui/ComponentKinds.h"

#include <utility>
#include <vector>
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

template <class T>
std::ptrdiff_t OffsetOf(const Component* c, uint32_t& kinds, uint32_t kind) {
    const T* t = dynamic_cast<const T*>(c);
    if (!t) return 0;
    kinds |= kind;
    return reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
}

}  // namespace

// The reference points into a vector that grows when a new class appears, so read it before
// calling RolesOf again.
const ComponentRoles& RolesOf(const Component* c) {
    // A handful of classes live under canvases: a short list beats a hash map here.
    static std::vector<std::pair<const ClassInfo*, ComponentRoles>> known;
    const ClassInfo* cls = &c->classInfo();
    for (auto& [k, roles] : known)
        if (k == cls) return roles;
    ComponentRoles r;
    if (dynamic_cast<const Graphic*>(c)) r.kinds |= kGraphicKind;
    if (dynamic_cast<const RectTransform*>(c)) r.kinds |= kRectTransformKind;
    if (dynamic_cast<const Canvas*>(c)) r.kinds |= kCanvasKind;
    r.element = OffsetOf<ILayoutElement>(c, r.kinds, kLayoutElementKind);
    r.controller = OffsetOf<ILayoutController>(c, r.kinds, kLayoutControllerKind);
    r.selfController = OffsetOf<ILayoutSelfController>(c, r.kinds, kLayoutSelfControllerKind);
    r.ignorer = OffsetOf<ILayoutIgnorer>(c, r.kinds, kLayoutIgnorerKind);
    known.emplace_back(cls, r);
    return known.back().second;
}

// Without the role the offset stays 0 and the component's own address would be passed off as a T.
template <class T>
T* InterfaceOf(Component* c) {
    const ComponentRoles& r = RolesOf(c);
    std::ptrdiff_t offset = 0;
    if constexpr (std::is_same_v<T, ILayoutElement>) offset = r.element;
    if constexpr (std::is_same_v<T, ILayoutController>) offset = r.controller;
    if constexpr (std::is_same_v<T, ILayoutSelfController>) offset = r.selfController;
    if constexpr (std::is_same_v<T, ILayoutIgnorer>) offset = r.ignorer;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

// The template body is visible only here, so other sources link against these four instantiations.
template ILayoutElement* InterfaceOf<ILayoutElement>(Component*);
template ILayoutController* InterfaceOf<ILayoutController>(Component*);
template ILayoutSelfController* InterfaceOf<ILayoutSelfController>(Component*);
template ILayoutIgnorer* InterfaceOf<ILayoutIgnorer>(Component*);

RectTransform* RectTransformOf(const GameObject* object) {
    static const ClassInfo* rectClass = &TypeOf<RectTransform>();
    // Matches the exact class, so a class derived from RectTransform would not be found.
    for (auto& c : object->components())
        if (&c->classInfo() == rectClass) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

}  // namespace engine::ui
