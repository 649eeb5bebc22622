/*
 * Turns one sprite into a single quad. The sprite's local rectangle and its texture rectangle are
 * flipped in step, then handed to the quad builder with the object's matrix and the tint.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Geometry.h"

namespace engine {

ENGINE_REGISTER(SpriteRenderer)

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

TexturePtr SpriteRenderer::drawnTexture() const {
    return sprite ? sprite->texture() : Renderer::drawnTexture();
}

RendererGeometry SpriteRenderer::BuildGeometry(std::vector<Vertex>& out) const {
    // No vertices are appended, and the default geometry has topology None, so nothing is drawn.
    if (!sprite) return {};
    // Only the trimmed pixels are drawn: the transparent borders cost nothing.
    Rect local = sprite->bounds();
    // Flipping mirrors about the pivot, which is the local origin.
    if (flipX) local = Rect::MinMax(-local.xMax(), local.y, -local.x, local.yMax());
    if (flipY) local = Rect::MinMax(local.x, -local.yMax(), local.xMax(), -local.y);
    Rect uv = sprite->uvRect();
    // The negative width makes u run backwards: u = 0.25 with width 0.5 becomes u = 0.75 with
    // width -0.5, so the mirrored quad's left edge samples the old right edge.
    if (flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    geometry::BoundsBuilder bounds;
    geometry::AppendQuad(out, bounds, transform()->localToWorldMatrix(), local, uv,
                         Color32::From(color));
    return bounds.Finish(Topology::Quads);
}

}  // namespace engine
