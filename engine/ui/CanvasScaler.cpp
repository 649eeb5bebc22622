/*
 * Computes a canvas's scale factor from its pixel size and stores it in root canvases, leaving
 * nested ones untouched.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/Canvas.h"

namespace engine::ui {

ENGINE_REGISTER(CanvasScaler)

void CanvasScaler::Reflect(Reflector<CanvasScaler>& r) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vec2 pixels) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // A zero or negative size has no usable logarithm, so the factor falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0)
        return 1;
    float w = std::log2(pixels.x / referenceResolution.x);
    float h = std::log2(pixels.y / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Pixels of 1600 by 600 against 800 by 600 give w 1 and h 0, so t 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * t);
}

void CanvasScaler::Apply(Canvas& canvas) const {
    if (!canvas.isRootCanvas()) return;
    canvas.scaleFactor = ScaleFor(canvas.pixelRect().size());
}

}  // namespace engine::ui
