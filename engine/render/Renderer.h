// The base of everything a camera draws (sprites, lines, particles, and the UI's own
// drawables): sorting layer and order, material, per-renderer shader parameters, and the
// world-space geometry it hands the render system each frame.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRef.h"

namespace engine {

// How a renderer's vertices form triangles.
enum class Topology : uint8_t {
    None,   // nothing to draw this frame
    Quads,  // every 4 vertices: bottom-left, bottom-right, top-right, top-left
    Strip,  // pairs of vertices along a line: (left, right) per point
};

// What a renderer gives the render system each frame.
struct RendererGeometry {
    Topology topology = Topology::None;
    Rect worldBounds;  // x and y extent of the vertices
    float depthZ = 0;  // world z that the depth sort uses (the bounds' centre)
};

class Renderer : public Component {
    ENGINE_CLASS(Renderer, Component)
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Null draws with Material::Default().
    MaterialPtr material;

    static void Reflect(Reflector<Renderer>& r);
    ~Renderer() override;

    // The index of sortingLayerName in the project's sorting layers. A name the project
    // does not list logs one error naming this renderer and draws in "Default".
    int sortingLayerIndex() const;
    const Material& sharedMaterial() const { return material ? *material : *Material::Default(); }

    // The renderer's own parameters over its material's: read into a block, change it,
    // write it back (as a mask does each frame). An empty block removes them.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    bool HasPropertyBlock() const { return !properties_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return properties_; }

    // The world-space rectangle of what it drew last frame (or would draw now).
    Rect bounds() const;

    // For the render system: appends this frame's world-space vertices.
    virtual RendererGeometry BuildGeometry(std::vector<Vertex>& out) const = 0;
    virtual DrawKind drawKind() const = 0;
    // What "_MainTex" samples; null samples the material's texture, or white.
    virtual TexturePtr drawnTexture() const { return sharedMaterial().mainTexture; }
    virtual SpriteRef drawnSprite() const { return nullptr; }
    virtual Color tint() const { return Color::White(); }
    // Quads of a sprite or of particles, points of a line: for draw lists.
    virtual uint32_t elementCount(const RendererGeometry& g, uint32_t vertexCount) const;

    // Subclasses that override these call them: they add and remove the renderer from
    // the render system's list.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    MaterialPropertyBlock properties_;
    mutable const void* layerSettings_ = nullptr;  // the project settings resolved against
    mutable std::string layerName_;
    mutable int layerIndex_ = 0;
    int registryIndex_ = -1;
    // Per-frame geometry made once however many cameras draw it.
    uint64_t geometryFrame_ = 0;
    uint32_t firstVertex_ = 0, vertexCount_ = 0;
    RendererGeometry geometry_;
};

}  // namespace engine
