// Draws one sprite at its object's transform, tinted, optionally flipped about its pivot.
// A negative scale on the object (or a parent) mirrors it too.
#pragma once
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
    ENGINE_CLASS(SpriteRenderer, Renderer)
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    static void Reflect(Reflector<SpriteRenderer>& r);

    RendererGeometry BuildGeometry(std::vector<Vertex>& out) const override;
    DrawKind drawKind() const override { return DrawKind::Sprite; }
    TexturePtr drawnTexture() const override;
    SpriteRef drawnSprite() const override { return sprite; }
    Color tint() const override { return color; }
};

}  // namespace engine
