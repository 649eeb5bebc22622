/*
 * Binds the component's private override fields to their data names; the getters return them as
 * stored, so a size that neither data nor code has set reaches the layout code as -1.
 */
#include "engine/ui/LayoutElement.h"
#include "engine/data/FieldTraits.h"

namespace engine::ui {

ENGINE_REGISTER(LayoutElement)

void LayoutElement::Reflect(Reflector<LayoutElement>& r) {
    r.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Field("layoutPriority", &LayoutElement::layoutPriority_);
}

}  // namespace engine::ui
