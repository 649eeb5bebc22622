// Sizes its own object to what its layout elements ask for (a label's text, a group's
// children): the preferred or the minimum size, per axis, keeping the anchors and pivot.
// A speech bubble grows with its text this way.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component, public ILayoutSelfController {
    ENGINE_CLASS(ContentSizeFitter, Component)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Reflect(Reflector<ContentSizeFitter>& r);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void Awake() override;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::FitMode, {engine::ui::FitMode::Unconstrained, "Unconstrained"},
                  {engine::ui::FitMode::MinSize, "MinSize"},
                  {engine::ui::FitMode::PreferredSize, "PreferredSize"})
