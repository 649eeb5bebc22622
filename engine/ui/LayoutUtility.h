// Reading the sizes an object's layout elements ask for, and running the layout of a
// whole tree: input of widths (children first), control of widths (parents first), then
// the same for heights, then every RectTransform writes its Transform.
#pragma once
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class ILayoutElement;
}

namespace engine::ui::LayoutUtility {

// The answer of the object's elements (highest priority, then largest), or `fallback` when
// none answers. `property` picks the value from an element.
float GetLayoutProperty(GameObject* object, float (*property)(const ILayoutElement&),
                        float fallback);
float GetMinSize(GameObject* object, Axis axis);
// At least the minimum size.
float GetPreferredSize(GameObject* object, Axis axis);
float GetFlexibleSize(GameObject* object, Axis axis);
// Whether layout groups leave the object out.
bool IgnoresLayout(GameObject* object);

// The layout pass over an object and everything below it.
void Rebuild(GameObject* root);

}  // namespace engine::ui::LayoutUtility
