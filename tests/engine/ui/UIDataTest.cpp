// User interfaces from scene files: every widget's fields by their data names, a button
// bound to a call in data, and clear errors for bad values.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/core/Error.h"
#include "engine/core/Find.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

// Feeds JSON text to SceneManager::LoadSceneFromJson and checks what comes of it. The first test
// loads one valid scene, steps a frame, compares the widgets with the text, then clicks and steps
// again to see the bound call act on another object. The second loads scenes of one object with
// one bad value each and searches the thrown Error's text. The expected scale and the click
// position rest on the fixture's 1024 × 768 screen.
class UIDataTest : public UITest {};

TEST_F(UIDataTest, AMenuLoadsAndItsButtonCallsWhatTheDataBinds) {
    // The onClick target {"ref": 2} is the "id" of Panel, so the two numbers must change together.
    // Label has no id because nothing refers to it.
    SceneManager::LoadSceneFromJson("menu", Json::parse(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [
        {"class": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 3}},
        {"class": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
           "referenceResolution": [512, 384], "matchWidthOrHeight": 1}}],
       "children": [
        {"id": 2, "name": "Panel", "components": [
          {"class": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"class": "Image", "fields": {"color": "#ff000080", "raycastTarget": false}},
          {"class": "VerticalLayoutGroup", "fields": {"padding": {"left": 4, "top": 8}, "spacing": 2,
             "childAlignment": "MiddleCenter", "childControlWidth": true}}]},
        {"id": 3, "name": "Button", "components": [
          {"class": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [100, 50]}},
          {"class": "Image"},
          {"class": "Button", "fields": {"transition": "ColorTint", "colors": {"pressedColor": "#808080"},
             "onClick": [{"target": {"ref": 2}, "method": "SetActive", "arg": false}]}}],
         "children": [
          {"name": "Label", "components": [
            {"class": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"class": "Text", "fields": {"text": "Go", "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
               "fontSize": 24, "alignment": "MiddleCenter", "bestFit": true, "minSize": 10, "maxSize": 30,
               "lineSpacing": 1.5, "wrap": false, "richText": false}}]}]}]}
    ]})"));
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;

    auto* canvas = FindRootObject("Canvas")->GetComponent<Canvas>();
    Frame();
    // The width gives the same factor, 1024 / 512 = 2, so this number does not depend on
    // matchWidthOrHeight.
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2);  // 768 pixels high for a 384 high design
    EXPECT_EQ(canvas->sortingOrder, 3);
    GameObject* panel = canvas->transform()->Find("Panel")->gameObject();
    // The last pair of #ff000080 is the alpha: 0x80 is 128, hence 128 / 255.
    EXPECT_EQ(panel->GetComponent<Image>()->color, (Color{1, 0, 0, 128.0f / 255.0f}));
    auto* group = panel->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->padding.top, 8);
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
    auto* label = canvas->transform()->Find("Button/Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->wrap);
    EXPECT_EQ(label->font->path(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // With bestFit on, the size comes from the range 10 to 30, so the result is maxSize and not
    // the fontSize of 24.
    EXPECT_EQ(label->fontSizeUsed(), 30);  // "Go" fits at the largest size
    auto* button = canvas->transform()->Find("Button")->gameObject()->GetComponent<Button>();
    // Six digits carry no alpha, which is then 1.
    EXPECT_EQ(button->colors.pressedColor, (Color{128.0f / 255, 128.0f / 255, 128.0f / 255, 1}));
    // The data names no targetGraphic; the button is expected to take the Image on its own object.
    EXPECT_EQ(button->targetGraphic.get(), button->GetComponent<Image>());

    // The button covers pixels 200..400 × 200..300 at scale 2.
    input.Click({250, 250});
    Frame();
    // The bound call passes false to SetActive. Panel is switched off, not destroyed, so the
    // pointer taken earlier can still be read.
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIDataTest, BadValuesNameTheObjectAndTheField) {
    // `fields` is pasted into the scene as it stands, so it must be a whole JSON object. `message`
    // is text the error must contain: a field's name or, for the missing font, the value.
    struct Case {
        const char* component;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"Text", R"({"alignment": "Middle"})", "alignment"},
        {"Text", R"({"font": "fonts/missing.ttf"})", "fonts/missing.ttf"},
        {"Text",
         R"({"font": {"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fallbacks": "x"}})",
         "font"},
        {"Canvas", R"({"renderMode": "Screen"})", "renderMode"},
        {"Button", R"({"transition": "Fade"})", "transition"},
        {"EventTrigger", R"({"triggers": [{"eventID": "Drag"}]})", "eventID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string scene =
            std::string(R"({"objects": [{"name": "Widget", "components": [{"class": ")") +
            c.component + R"(", "fields": )" + c.fields + "}]}]}";
        try {
            SceneManager::LoadSceneFromJson("bad", Json::parse(scene));
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Widget"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
