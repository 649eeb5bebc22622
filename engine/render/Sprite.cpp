/*
 * Checks a sprite's definition once, at construction, and derives its rectangles from it on
 * demand. The definition counts rows from the top of the texture, while textureRect and local
 * space run upwards, so textureRect turns y over and uvRect leaves it alone. The local rectangles
 * divide pixels by pixelsPerUnit, which the constructor has already required to be above zero.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include "engine/core/Error.h"

namespace engine {
namespace {
std::string Describe(const Sprite::Definition& d) {
    return "sprite '" + (d.reference.empty() ? d.name : d.reference) + "'";
}
bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}
}  // namespace

Sprite::Sprite(Definition definition) : def_(std::move(definition)) {
    const Rect& r = def_.pixelsFromTop;
    // This comes first because the checks below read the texture's size.
    if (!def_.texture) throw Error(Describe(def_) + " has no texture");
    // Written as a negation so that NaN is rejected as well as zero and negative values.
    if (!(def_.pixelsPerUnit > 0))
        throw Error(Describe(def_) + ": pixelsPerUnit must be above 0, not " +
                    std::to_string(def_.pixelsPerUnit));
    // The far edges may overshoot by 0.01 pixel, which absorbs float rounding.
    if (r.width < 0 || r.height < 0 || r.x < 0 || r.y < 0 ||
        r.xMax() > static_cast<float>(def_.texture->width()) + 0.01f ||
        r.yMax() > static_cast<float>(def_.texture->height()) + 0.01f)
        throw Error(
            Describe(def_) + ": its rectangle (" + std::to_string(r.x) + ", " +
            std::to_string(r.y) + ", " + std::to_string(r.width) + ", " + std::to_string(r.height) +
            ") does not lie inside its " + std::to_string(def_.texture->width()) + "x" +
            std::to_string(def_.texture->height()) + " texture '" + def_.texture->name() + "'");
    const SpriteBorder& t = def_.trim;
    if (t.left < 0 || t.bottom < 0 || t.right < 0 || t.top < 0)
        throw Error(Describe(def_) + ": trimmed borders cannot be negative");
    if (!Near(def_.untrimmedSize.x, r.width + t.left + t.right) ||
        !Near(def_.untrimmedSize.y, r.height + t.bottom + t.top))
        throw Error(Describe(def_) + ": its size (" + std::to_string(def_.untrimmedSize.x) + ", " +
                    std::to_string(def_.untrimmedSize.y) +
                    ") must be its rectangle's size plus the trimmed borders");
}

std::shared_ptr<const Sprite> Sprite::FromTexture(TexturePtr texture, float pixelsPerUnit,
                                                  Vec2 pivot) {
    // The constructor's own check would come too late, since the texture's name and size are read
    // here first.
    if (!texture) throw Error("a sprite needs a texture");
    Definition d;
    d.name = texture->name();
    d.pixelsFromTop = {0, 0, static_cast<float>(texture->width()),
                       static_cast<float>(texture->height())};
    d.untrimmedSize = {d.pixelsFromTop.width, d.pixelsFromTop.height};
    d.pivot = pivot;
    d.pixelsPerUnit = pixelsPerUnit;
    d.texture = std::move(texture);
    return std::make_shared<const Sprite>(std::move(d));
}

Rect Sprite::textureRect() const {
    const Rect& r = def_.pixelsFromTop;
    // In a texture 100 high, a rectangle at y = 10 from the top and 30 high starts at 100 - 10 -
    // 30 = 60 from the bottom.
    return {r.x, static_cast<float>(def_.texture->height()) - r.y - r.height, r.width, r.height};
}

Rect Sprite::bounds() const {
    Vec2 p = pivot();
    float ppu = def_.pixelsPerUnit;
    // With an untrimmed width of 100, a centred pivot, 10 pixels trimmed on the left and 100
    // pixels per unit, the left edge is (10 - 50) / 100 = -0.4.
    return {(def_.trim.left - p.x) / ppu, (def_.trim.bottom - p.y) / ppu,
            def_.pixelsFromTop.width / ppu, def_.pixelsFromTop.height / ppu};
}

Rect Sprite::untrimmedBounds() const {
    Vec2 p = pivot();
    float ppu = def_.pixelsPerUnit;
    return {-p.x / ppu, -p.y / ppu, def_.untrimmedSize.x / ppu, def_.untrimmedSize.y / ppu};
}

Rect Sprite::uvRect() const {
    const Rect& r = def_.pixelsFromTop;
    float w = static_cast<float>(def_.texture->width());
    float h = static_cast<float>(def_.texture->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace engine
