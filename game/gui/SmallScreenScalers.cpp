/*
 * Sizes interface elements for small screens. AutoRectScale and AutoTextScale write their values
 * when Apply is called, while HalfItemSizeOnSmallScreens asks ScreenManager every frame and so
 * follows a change during play. The two that set a font size look for the Text on their own object
 * and keep the reference.
 */
#include "game/gui/SmallScreenScalers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/ScreenManager.h"

namespace game {

ENGINE_REGISTER(AutoRectScale)
ENGINE_REGISTER(AutoTextScale)
ENGINE_REGISTER(HalfItemSizeOnSmallScreens)

void AutoRectScale::Reflect(engine::Reflector<AutoRectScale>& r) {
    r.Field("smallScreenScale", &AutoRectScale::smallScreenScale);
}

void AutoRectScale::Apply() {
    float s = ScreenManager::IsSmallScreen() ? smallScreenScale : 1.0f;
    // The scale is set, not multiplied, so repeated calls do not add up; a scale given to this
    // object elsewhere is overwritten.
    transform()->SetLocalScale({s, s, s});
}

void AutoTextScale::Reflect(engine::Reflector<AutoTextScale>& r) {
    r.Field("smallScreenFontSize", &AutoTextScale::smallScreenFontSize);
}

void AutoTextScale::Apply() {
    if (!text) text = GetComponent<engine::ui::Text>();
    if (engine::ui::Text* t = text.get()) t->fontSize = smallScreenFontSize;
}

void HalfItemSizeOnSmallScreens::Reflect(engine::Reflector<HalfItemSizeOnSmallScreens>& r) {
    r.Field("useForSize", &HalfItemSizeOnSmallScreens::useForSize)
        .Field("smallScreenSize", &HalfItemSizeOnSmallScreens::smallScreenSize)
        .Field("normalScreenSize", &HalfItemSizeOnSmallScreens::normalScreenSize)
        .Field("useForText", &HalfItemSizeOnSmallScreens::useForText)
        .Field("smallTextSize", &HalfItemSizeOnSmallScreens::smallTextSize)
        .Field("normalTextSize", &HalfItemSizeOnSmallScreens::normalTextSize);
}

void HalfItemSizeOnSmallScreens::Update() {
    bool small = ScreenManager::IsSmallScreen();
    // Size and text have separate switches, so an element can use either or both. The sizes are
    // the configured values for each kind of screen; nothing is halved here.
    if (useForSize) {
        if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
            engine::Vec2 size = small ? smallScreenSize : normalScreenSize;
            rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, size.x);
            rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, size.y);
        }
    }
    if (useForText) {
        // Looked up on first use; an object without a Text repeats the search each frame while
        // useForText is on.
        if (!text) text = GetComponent<engine::ui::Text>();
        // The configured sizes may have fractions, so the chosen one is rounded to a whole font
        // size.
        if (engine::ui::Text* t = text.get())
            t->fontSize = engine::Mathf::RoundToInt(small ? smallTextSize : normalTextSize);
    }
}

}  // namespace game
