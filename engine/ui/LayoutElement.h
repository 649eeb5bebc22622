// Overrides the sizes an object reports to the layout groups above it (any value ≥ 0 wins
// over what its image or label would say), or takes it out of their layout.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_CLASS(LayoutElement, Component)
public:
    static void Reflect(Reflector<LayoutElement>& r);

    // Values below 0 leave the say to the object's other elements.
    void SetPreferredSize(float width, float height) {
        preferredWidth_ = width;
        preferredHeight_ = height;
    }
    void SetMinSize(float width, float height) {
        minWidth_ = width;
        minHeight_ = height;
    }
    void SetFlexibleSize(float width, float height) {
        flexibleWidth_ = width;
        flexibleHeight_ = height;
    }
    void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

    bool ignoreLayout() const override { return ignoreLayout_; }
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }

private:
    // Data names them without the underscore.
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine::ui
