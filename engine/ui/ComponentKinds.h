// Which of the user interface's roles a component plays (drawn graphic, layout element,
// layout controller, …), found once per class and cached with where each role's interface
// sits in the object: the canvas pass walks every component of every widget each frame,
// and a dynamic_cast per component per walk costs more than the layout itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class ILayoutElement;
class ILayoutController;
class ILayoutSelfController;
class ILayoutIgnorer;
class RectTransform;

enum ComponentKind : uint32_t {
    kGraphicKind = 1u << 0,
    kLayoutElementKind = 1u << 1,
    kLayoutControllerKind = 1u << 2,
    kLayoutSelfControllerKind = 1u << 3,
    kLayoutIgnorerKind = 1u << 4,
    kRectTransformKind = 1u << 5,
    kCanvasKind = 1u << 6,
};

struct ComponentRoles {
    uint32_t kinds = 0;
    // Byte offsets of the interfaces from the Component base (fixed per class: no virtual
    // inheritance anywhere).
    std::ptrdiff_t element = 0, controller = 0, selfController = 0, ignorer = 0;
};

const ComponentRoles& RolesOf(const Component* c);
inline uint32_t KindsOf(const Component* c) {
    return RolesOf(c).kinds;
}

// The interface of a component that has the role (check KindsOf first).
template <class T>
T* InterfaceOf(Component* c);

// The object's RectTransform, or null (without a dynamic_cast per component).
RectTransform* RectTransformOf(const GameObject* object);

}  // namespace engine::ui
