// Elements that change on small screens: a smaller scale, another size or font size.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/Text.h"

namespace game {

// Apply runs on enable as well as on every update, so its work does not wait for the first Update
// and is repeated for as long as the component is updated.
class AutoRectScale : public engine::Component {
    ENGINE_CLASS(AutoRectScale, engine::Component)
public:
    float smallScreenScale = 0.8f;
    static void Reflect(engine::Reflector<AutoRectScale>& r);
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

// Sets one font size on every screen.
class AutoTextScale : public engine::Component {
    ENGINE_CLASS(AutoTextScale, engine::Component)
public:
    int smallScreenFontSize = 50;
    engine::Ref<engine::ui::Text> text;
    static void Reflect(engine::Reflector<AutoTextScale>& r);
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

// Holds two separate groups of settings, one for a size and one for a text size, each with its own
// switch that is off by default. Unlike the two types above it overrides Update but not OnEnable,
// so it does its work from the first update on, not at the moment of enabling.
class HalfItemSizeOnSmallScreens : public engine::Component {
    ENGINE_CLASS(HalfItemSizeOnSmallScreens, engine::Component)
public:
    bool useForSize = false;
    engine::Vec2 smallScreenSize;
    engine::Vec2 normalScreenSize;
    bool useForText = false;
    float smallTextSize = 0;
    float normalTextSize = 0;
    engine::Ref<engine::ui::Text> text;

    static void Reflect(engine::Reflector<HalfItemSizeOnSmallScreens>& r);
    void Update() override;
};

}  // namespace game
