// One drawing of a frame-by-frame animation: the figure, its two shadow drawings, an overlay
// and a second attachment point for props that follow a point of the drawing. A data asset
// ({"class": "CompoundSprite", "fields": {...}}), or written inline in an animation's frame.
#pragma once
#include <string>
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/render/SpriteRef.h"

namespace game {

class CompoundSprite : public engine::Asset {
    ENGINE_CLASS(CompoundSprite, engine::Asset)
public:
    // Shown on the main renderer; its pixels-per-unit and pivot define the frame's units
    // and origin.
    engine::SpriteRef sprite;
    // The shadow drawing while the shadow is not mirrored, and while it is.
    engine::SpriteRef shadowSprite;
    engine::SpriteRef shadowSpriteMirrored;
    // The overlay ("pin") drawing.
    engine::SpriteRef additionalSprite;
    // A second attachment point in animation pixels from the sprite's pivot, and its angle
    // in degrees.
    engine::Vec2 secondaryPivotOffset;
    float secondaryPivotAngle = 0;

    static void Reflect(engine::Reflector<CompoundSprite>& r);
};

}  // namespace game

namespace engine {

// A frame names its drawing by the path of a CompoundSprite file, or holds it inline as a
// JSON object of its fields (the form the figure bake writes). An inline drawing is kept in
// the asset cache under "<animation file>#<field>", so it lives as long as the animation.
template <>
struct FieldTraits<AssetRef<game::CompoundSprite>> {
    static std::string Name();
    static void Read(AssetRef<game::CompoundSprite>& v, const Json& j, LoadContext& ctx);
    static void Copy(const AssetRef<game::CompoundSprite>& src, AssetRef<game::CompoundSprite>& dst,
                     CopyContext&) {
        dst = src;
    }
    static Json Write(const AssetRef<game::CompoundSprite>& v);
};

}  // namespace engine
