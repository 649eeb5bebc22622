// Draws a textured strip through a list of points: in world space or in its object's
// space, with a width that runs from start to end (or one per point) and a colour that
// does likewise. The texture runs along the strip (see textureMode); "_MainTex_ST" in the
// renderer's property block scales (xy) and offsets (zw) it, which is how cables tile.
#pragma once
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineTextureMode {
    Stretch,  // u runs 0..1 over the whole length
    Tile,     // u counts world units along the line
};

class LineRenderer final : public Renderer {
    ENGINE_CLASS(LineRenderer, Renderer)
public:
    std::vector<Vec3> positions;
    // False: positions are in the object's local space and move with it.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    // One width per position; when the counts differ, startWidth and endWidth are used.
    std::vector<float> widths;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    static void Reflect(Reflector<LineRenderer>& r);

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin), or cuts off the end.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // Both ends at once.
    void SetColor(Color c) { startColor = endColor = c; }
    void SetWidth(float w) { startWidth = endWidth = w; }

    RendererGeometry BuildGeometry(std::vector<Vertex>& out) const override;
    DrawKind drawKind() const override { return DrawKind::Line; }
    Color tint() const override { return startColor; }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LineTextureMode, {engine::LineTextureMode::Stretch, "Stretch"},
                  {engine::LineTextureMode::Tile, "Tile"})
