// A widget showing a sprite stretched over its rectangle (or fitted, keeping the sprite's
// proportions), tinted by its colour; a plain coloured rectangle without a sprite.
// overrideSprite, set by code, shows instead of the sprite while set (button sprite swaps,
// solved-level pictures).
#pragma once
#include "engine/render/SpriteRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class Image final : public Graphic, public ILayoutElement {
    ENGINE_CLASS(Image, Graphic)
public:
    SpriteRef sprite;
    bool preserveAspect = false;
    // Not stored in data: a run-time replacement for `sprite`.
    SpriteRef overrideSprite;

    static void Reflect(Reflector<Image>& r);

    const SpriteRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // The part of the rectangle the sprite covers (all of it unless preserveAspect), in
    // the object's own space.
    Rect drawnRect() const;

    RendererGeometry BuildGeometry(std::vector<Vertex>& out) const override;
    TexturePtr drawnTexture() const override;
    SpriteRef drawnSprite() const override { return activeSprite(); }

    // Natural size: the sprite's pixels at the canvas's reference pixels per unit.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

private:
    Vec2 NaturalSize() const;
};

}  // namespace engine::ui
