// Draws a cable: samples the Bézier spline on its object into points and hands them to the
// line renderer beside it, running in depth from zOffsetStart to zOffsetEnd, with the
// ribbed texture tiled along the cable's length.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/spline/BezierSplineComponent.h"

namespace game {

class Line : public engine::Component {
    ENGINE_CLASS(Line, engine::Component)
public:
    // Texture repeats per world unit of cable; fixed, not designer-set.
    static constexpr float textureScale = 0.05f;
    // The tiling is counted in whole steps of this many world units of cable.
    static constexpr float kTilingStep = 5;

    engine::Ref<engine::BezierSplineComponent> spline;
    int resolution = 20;
    float zOffsetStart = -0.9f;
    float zOffsetEnd = -0.7f;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> oldPoints;
    engine::MaterialPropertyBlock materialProperties;
    // Above 0: drawn points follow their new places over about this many seconds.
    float moveTime = 0;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    engine::Ref<engine::Renderer> renderer;

    static void Reflect(engine::Reflector<Line>& r);
    void Start() override;
    void LateUpdate() override;

    // "_MainTex_ST" x for a cable of this length: whole tiling steps, halves to even.
    static float TilingFor(float length);
};

}  // namespace game
