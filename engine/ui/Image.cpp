/*
 * Draws a sprite, or a plain rectangle without one, as a single quad. drawnRect fits the sprite
 * into the widget's rectangle, then BuildGeometry cuts off the trimmed margins and places the quad
 * with the object's world matrix. NaturalSize separately supplies the preferred sizes for layout.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER(Image)

void Image::Reflect(Reflector<Image>& r) {
    r.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

Vec2 Image::NaturalSize() const {
    const SpriteRef& s = activeSprite();
    if (!s) return {0, 0};
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    // At 100 reference pixels per unit, a sprite 200 wide with 50 pixels per unit prefers a width
    // of 400.
    float scale = reference / s->pixelsPerUnit();
    return {s->rect().width * scale, s->rect().height * scale};
}

float Image::preferredWidth() const {
    return NaturalSize().x;
}
float Image::preferredHeight() const {
    return NaturalSize().y;
}

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const SpriteRef& s = activeSprite();
    // A sprite without width or height has no proportions to keep, and would divide by zero below.
    if (!preserveAspect || !s || s->rect().width <= 0 || s->rect().height <= 0) return r;
    // The largest rectangle of the sprite's proportions inside, placed by the pivot.
    float aspect = s->rect().width / s->rect().height;
    Vec2 size = r.size();
    // A 2:1 sprite in 300 by 100 would need a height of 150, so its width drops to 200; a pivot of
    // 0.5 then leaves 50 on each side.
    if (size.x / aspect > size.y)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    Vec2 pivot = rt->pivot;
    return {r.x + (r.width - size.x) * pivot.x, r.y + (r.height - size.y) * pivot.y, size.x,
            size.y};
}

RendererGeometry Image::BuildGeometry(std::vector<Vertex>& out) const {
    // A widget the latest canvas pass didn't reach yields empty geometry.
    if (!laidOut()) return {};
    Rect r = drawnRect();
    if (r.width <= 0 || r.height <= 0) return {};
    Rect uv{0, 0, 1, 1};
    if (const SpriteRef& s = activeSprite()) {
        // A trimmed sprite covers only the part of the rectangle its pixels came from.
        const SpriteBorder& t = s->trim();
        Rect full = s->rect();
        if (full.width > 0 && full.height > 0) {
            // Trim margins are scaled from sprite to widget size: a margin of 10 on a sprite 100
            // wide, drawn 200 wide, takes off 20.
            float sx = r.width / full.width, sy = r.height / full.height;
            r = {r.x + t.left * sx, r.y + t.bottom * sy, r.width - (t.left + t.right) * sx,
                 r.height - (t.bottom + t.top) * sy};
        }
        uv = s->uvRect();
    }
    geometry::BoundsBuilder bounds;
    geometry::AppendQuad(out, bounds, transform()->localToWorldMatrix(), r, uv,
                         Color32::From(tint()));
    return bounds.Finish(Topology::Quads);
}

TexturePtr Image::drawnTexture() const {
    const SpriteRef& s = activeSprite();
    return s ? s->texture() : sharedMaterial().mainTexture;
}

}  // namespace engine::ui
