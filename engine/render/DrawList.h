// One frame as the render system hands it to a backend: world-space vertices, and per
// camera the sorted draw items and the batches they were merged into. The GLES3 backend
// draws exactly this; the headless backend keeps it for tests, so both see the same order.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/PixelSize.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;
class Camera;
class Sprite;

struct Vertex {
    Vec3 position;  // world units
    Vec2 uv;
    Color32 color;
};

enum class DrawKind : uint8_t { Sprite, Line, Particles, Custom };
const char* DrawKindName(DrawKind kind);

// Drawing order: sorting layer, then order in layer, then depth (farther first).
struct SortKey {
    int layer = 0;    // index in the project's sorting layer list
    int order = 0;    // order in layer
    float depth = 0;  // distance in front of the camera
    // True when a goes before (under) b.
    static bool DrawsBefore(const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    }
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Ref<Renderer> renderer;
    std::shared_ptr<const Sprite> sprite;  // sprite renderers
    Matrix4 world;                         // the renderer's local-to-world matrix
    Color color;                           // the renderer's tint
    SortKey key;
    TexturePtr texture;  // what "_MainTex" samples
    std::shared_ptr<const Material> material;
    MaterialPropertyBlock parameters;  // the renderer's own block
    uint32_t firstVertex = 0;          // its vertices in RenderFrame::vertices
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;  // its triangles in RenderFrame::indices
    uint32_t indexCount = 0;
    uint32_t elementCount = 0;  // quads of a sprite (1) or of particles, points of a line
};

// Consecutive items that share texture, material and parameters: one draw call.
struct DrawBatch {
    uint32_t firstItem = 0, itemCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // from the bottom-left corner
    constexpr bool operator==(const PixelRect&) const = default;
};

struct CameraPass {
    Ref<Camera> camera;
    PixelRect viewport;
    Matrix4 viewProjection;
    std::optional<Color> clearColor;  // none: draw over what is there
    // The global parameters as this camera draws with them ("_Invert" is 0 for a camera
    // that does not honour it).
    MaterialPropertyBlock globals;
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;

    bool inverted() const;
};

struct RenderFrame {
    PixelSize target;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<CameraPass> passes;

    // Batches of all passes: the draw calls the GPU backend makes.
    int drawCalls() const;
    int itemCount() const;
    void Clear();
};

}  // namespace engine
