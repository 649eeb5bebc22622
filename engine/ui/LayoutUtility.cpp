/*
 * Runs automatic layout over a tree of objects and answers what size one object asks for. Rebuild
 * walks the tree step by step: CalculateInputs lets children report before their parents, Control
 * lets parents set sizes before their children, and Apply moves the Transforms at the end. The
 * size queries go through GetLayoutProperty, which merges the answers of the elements on one
 * object. No state is kept here between calls; the results live in the components.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <type_traits>
#include "engine/core/GameObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui::LayoutUtility {
namespace {

// Maps an interface to its bit in the mask KindsOf returns. The last branch is a fallback: a type
// other than the first three gets the ignorer bit, so a new interface needs a branch of its own.
template <class T>
constexpr uint32_t kKindOf = std::is_same_v<T, ILayoutElement>          ? kLayoutElementKind
                             : std::is_same_v<T, ILayoutController>     ? kLayoutControllerKind
                             : std::is_same_v<T, ILayoutSelfController> ? kLayoutSelfControllerKind
                                                                        : kLayoutIgnorerKind;

// The object's enabled components that are a T; most objects have none, found without casts.
template <class T>
std::vector<T*> Enabled(GameObject* o) {
    // The caller loops over this copy, not over the object's component list.
    std::vector<T*> out;
    for (auto& c : o->components())
        if ((KindsOf(c.get()) & kKindOf<T>)&&c->isActiveAndEnabled())
            out.push_back(InterfaceOf<T>(c.get()));
    return out;
}

// Recurses before asking the object itself, so a group can add up sizes its children computed in
// this same pass. An inactive child is skipped with everything below it.
void CalculateInputs(GameObject* o, Axis axis) {
    for (auto& child : o->children())
        if (child->activeSelf()) CalculateInputs(child.get(), axis);
    for (ILayoutElement* e : Enabled<ILayoutElement>(o)) {
        if (axis == Axis::Horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// The reverse order of CalculateInputs: the object's controllers run before those of its children,
// which then work from the size the parent has just set.
void Control(GameObject* o, Axis axis) {
    auto run = [axis](ILayoutController* c) {
        if (axis == Axis::Horizontal)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // An object sizes itself before it places its children.
    for (ILayoutController* c : Enabled<ILayoutSelfController>(o)) run(c);
    // The self controllers ran above, so they are masked out here; a component with both bits
    // would otherwise run twice.
    for (auto& comp : o->components()) {
        uint32_t k = KindsOf(comp.get());
        if ((k & kLayoutControllerKind) && !(k & kLayoutSelfControllerKind) &&
            comp->isActiveAndEnabled())
            run(InterfaceOf<ILayoutController>(comp.get()));
    }
    for (auto& child : o->children())
        if (child->activeSelf()) Control(child.get(), axis);
}

// An object without a RectTransform is passed over, but its children are still visited.
void Apply(GameObject* o) {
    if (auto* rt = RectTransformOf(o)) rt->ApplyToTransform();
    for (auto& child : o->children())
        if (child->activeSelf()) Apply(child.get());
}

}  // namespace

// Negative answers are dropped before priority counts, so an element with no say cannot hide one
// of lower priority. Answers of 50 at priority 0, 30 at priority 1 and -1 at priority 2 give 30;
// another 40 at priority 1 would make it 40.
float GetLayoutProperty(GameObject* object, float (*property)(const ILayoutElement&),
                        float fallback) {
    if (!object) return fallback;
    float value = fallback;
    // Priorities must stay above this start value: then the first answer of 0 or more replaces the
    // fallback, even when it is smaller.
    int priority = -1000000;
    for (auto& c : object->components()) {
        uint32_t kinds = KindsOf(c.get());
        if (!(kinds & kLayoutElementKind) || !c->isActiveAndEnabled()) continue;
        if ((kinds & kLayoutIgnorerKind) && InterfaceOf<ILayoutIgnorer>(c.get())->ignoreLayout())
            continue;
        ILayoutElement* e = InterfaceOf<ILayoutElement>(c.get());
        float v = property(*e);
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

float GetMinSize(GameObject* object, Axis axis) {
    return axis == Axis::Horizontal
               ? GetLayoutProperty(
                     object, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
               : GetLayoutProperty(
                     object, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float GetPreferredSize(GameObject* object, Axis axis) {
    float preferred =
        axis == Axis::Horizontal
            ? GetLayoutProperty(
                  object, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
            : GetLayoutProperty(
                  object, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The minimum acts as a floor: a minimum of 80 with a preferred size of 50 gives 80.
    return std::max(GetMinSize(object, axis), preferred);
}

float GetFlexibleSize(GameObject* object, Axis axis) {
    return axis == Axis::Horizontal
               ? GetLayoutProperty(
                     object, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
               : GetLayoutProperty(
                     object, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool IgnoresLayout(GameObject* object) {
    for (ILayoutIgnorer* ig : Enabled<ILayoutIgnorer>(object))
        if (ig->ignoreLayout()) return true;
    return false;
}

void Rebuild(GameObject* root) {
    if (!root) return;
    CalculateInputs(root, Axis::Horizontal);
    Control(root, Axis::Horizontal);
    CalculateInputs(root, Axis::Vertical);
    Control(root, Axis::Vertical);
    Apply(root);
}

}  // namespace engine::ui::LayoutUtility
