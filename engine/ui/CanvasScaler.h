// Sets a canvas's scale factor from the screen each frame: a constant factor, or the factor
// that makes a reference resolution fill the screen, matching its width, its height or a
// blend of both (blended on a log scale, so twice as wide and half as high cancel out).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"

namespace engine::ui {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
    ENGINE_CLASS(CanvasScaler, Component)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0;

    static void Reflect(Reflector<CanvasScaler>& r);

    // The factor for a canvas covering `pixels` (width, height).
    float ScaleFor(Vec2 pixels) const;
    // Writes it into the canvas (the canvas pass calls this before placing the canvas).
    void Apply(Canvas& canvas) const;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ScaleMode,
                  {engine::ui::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {engine::ui::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
