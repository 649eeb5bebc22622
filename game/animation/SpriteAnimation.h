// A frame-by-frame animation: its frames in order, whether the figure turns around by its
// end, and an optional template shown instead of the frames while it plays. A data asset
// ({"class": "SpriteAnimation", "fields": {...}}, see docs/animation.md); its name is the
// file name without folder and ending ("anim-walk-loop-walk"), the key it is found under.
#pragma once
#include <string>
#include <vector>
#include "engine/data/Asset.h"
#include "engine/data/Instantiate.h"
#include "game/animation/SpriteAnimationFrame.h"

namespace game {

class SpriteAnimation : public engine::Asset {
    ENGINE_CLASS(SpriteAnimation, engine::Asset)
public:
    std::vector<SpriteAnimationFrame> frames;
    // When the animation ends the figure's facing is mirrored.
    bool flipDirectionAtEnd = false;
    // Set: a template animation. While it plays an instance of this template is shown and
    // the frames wait until the instance has finished. Data writes "template".
    engine::TemplateRef template_;
    // Cache of the asset name; see cachedName().
    std::string _cachedName;

    static void Reflect(engine::Reflector<SpriteAnimation>& r);

    // The asset name, read once and cached until the asset is enabled again.
    const std::string& cachedName();
    // The name the animation is known by: the file name without folder and ending, or the
    // object name of an animation made by code.
    std::string assetName() const;
    bool hasTemplate() const { return template_.isSet(); }
    int frameCount() const { return static_cast<int>(frames.size()); }

    // The asset comes into use (it is loaded): the name cache is read afresh.
    void OnEnable() { _cachedName.clear(); }
    void OnLoaded() override { OnEnable(); }
};

}  // namespace game
