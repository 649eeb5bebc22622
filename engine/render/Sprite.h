// A drawing cut from a texture (usually an atlas page): where its pixels lie, its pivot,
// its pixels per world unit, and the transparent borders trimmed off when it was packed.
// Sprites are immutable and shared; renderers and animation frames hold SpriteRefs.
#pragma once
#include <memory>
#include <string>
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/Texture.h"

namespace engine {

// Widths of the transparent borders removed on each side, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    struct Definition {
        std::string name;
        TexturePtr texture;
        // The trimmed pixels in the texture: x from the left, y from the TOP (rows as the
        // image stores them), as atlas files give them.
        Rect pixelsFromTop;
        Vec2 untrimmedSize;  // width and height before trimming
        SpriteBorder trim;
        Vec2 pivot{0.5f, 0.5f};  // in the untrimmed rectangle, (0, 0) bottom-left
        float pixelsPerUnit = 100;
        // "atlases/<page>#<name>" for sprites from atlas files; how data refers to it.
        std::string reference;
    };
    // Checks the definition; throws engine::Error naming the sprite and what is wrong
    // (rectangle outside the texture, sizes that do not add up, pixels per unit <= 0).
    explicit Sprite(Definition definition);

    // A sprite showing a whole texture (or a rectangle of it, from the top-left), untrimmed.
    static std::shared_ptr<const Sprite> FromTexture(TexturePtr texture, float pixelsPerUnit,
                                                     Vec2 pivot = {0.5f, 0.5f});

    const std::string& name() const { return def_.name; }
    const std::string& reference() const { return def_.reference; }
    const TexturePtr& texture() const { return def_.texture; }
    float pixelsPerUnit() const { return def_.pixelsPerUnit; }
    // The trimmed pixels in the texture, from the texture's bottom-left corner.
    Rect textureRect() const;
    // The untrimmed rectangle in the sprite's own picture: (0, 0, width, height). (Where a
    // drawing fills its own picture, its rectangle starts at the origin.)
    Rect rect() const { return {0, 0, def_.untrimmedSize.x, def_.untrimmedSize.y}; }
    const SpriteBorder& trim() const { return def_.trim; }
    Vec2 pivotNormalized() const { return def_.pivot; }
    // The pivot in pixels from the untrimmed rectangle's bottom-left corner.
    Vec2 pivot() const { return Vec2::Scale(def_.pivot, def_.untrimmedSize); }
    // The visible (trimmed) pixels in the sprite's local space, world units from the pivot:
    // what a sprite renderer draws and what screen-rectangle tests should measure.
    Rect bounds() const;
    // The untrimmed rectangle in local space, world units from the pivot.
    Rect untrimmedBounds() const;
    // Texture coordinates of the trimmed pixels: u from the left, v from the top row.
    Rect uvRect() const;

private:
    Definition def_;
};

}  // namespace engine
