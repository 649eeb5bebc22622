// The widget ray cast: topmost first, what it skips, how canvases stack, and points through
// cameras onto turned and scaled widgets.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;  // the widget, not the pixel buffer

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name : "<gone>");
    return out;
}

using Names_t = std::vector<std::string>;

class RaycastTest : public UITest {
protected:
    // Three overlapping squares, drawn back to front; the middle one is a button.
    Canvas* canvas = OverlayCanvas();
    Image* back = ImageWidget("back", canvas->gameObject(), {100, 100}, {200, 200});
    Image* middle = ImageWidget("middle", canvas->gameObject(), {150, 150}, {200, 200});
    Button* button = middle->gameObject()->AddComponent<Button>();
    Image* front = ImageWidget("front", canvas->gameObject(), {200, 200}, {200, 200});
};

TEST_F(RaycastTest, TopmostFirstAndOnlyWhatIsUnderThePoint) {
    Layout();
    EXPECT_EQ(Names(RaycastAll({250, 250})), (Names_t{"front", "middle", "back"}));
    EXPECT_EQ(Names(RaycastAll({160, 160})), (Names_t{"middle", "back"}));
    EXPECT_EQ(Names(RaycastAll({120, 380})), Names_t{});
    // The edges of a rectangle belong to it.
    EXPECT_EQ(Names(RaycastAll({100, 100})), Names_t{"back"});
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
    struct Case {
        const char* what;
        void (*change)(Image* front);
        Names_t expected;
    };
    const Case cases[] = {
        {"graphic disabled", [](Image* f) { f->SetEnabled(false); }, {"middle", "back"}},
        {"object inactive",
         [](Image* f) { f->gameObject()->SetActive(false); },
         {"middle", "back"}},
        {"not a raycast target", [](Image* f) { f->raycastTarget = false; }, {"middle", "back"}},
        {"moved away",
         [](Image* f) {
             f->rectTransform()->anchoredPosition = {600, 600};
         },
         {"middle", "back"}},
        {"unchanged", [](Image*) {}, {"front", "middle", "back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* f = ImageWidget("front", canvas->gameObject(), {200, 200}, {200, 200});
        front->gameObject()->SetActive(false);
        c.change(f);
        Layout();
        EXPECT_EQ(Names(RaycastAll({250, 250})), c.expected);
        DestroyImmediate(f->gameObject());
    }
}

TEST_F(RaycastTest, TopmostInteractableLooksAtTheFirstHitAndItsParents) {
    // A label on the button: hitting the label finds the button above it.
    auto* label = Widget("label", middle->gameObject(), {10, 10}, {50, 20})->AddComponent<Text>();
    label->text = "OK";
    front->gameObject()->SetActive(false);
    Layout();
    EXPECT_EQ(Names(RaycastAll({165, 165})).front(), "label");
    EXPECT_EQ(TopmostInteractable({165, 165}), button);
    EXPECT_EQ(TopmostInteractable({320, 320}), button);

    // A button that is not interactable still covers what lies under it, but is not one.
    button->interactable = false;
    EXPECT_EQ(Names(RaycastAll({320, 320})), (Names_t{"middle"}));
    EXPECT_EQ(TopmostInteractable({320, 320}), nullptr);
    EXPECT_EQ(FindSelectableInParents(label->gameObject()), button);

    // The front square over the button hides it from "what can be pressed here".
    button->interactable = true;
    front->gameObject()->SetActive(true);
    Layout();
    EXPECT_EQ(TopmostInteractable({250, 250}), nullptr);
    EXPECT_EQ(TopmostInteractable({160, 160}), button);
}

TEST_F(RaycastTest, CanvasesStackBySortingOrderAndOverlaysCoverCameraCanvases) {
    Canvas* top = OverlayCanvas("Top", 5);
    ImageWidget("onTop", top->gameObject(), {0, 0}, {1024, 768});
    Layout();
    EXPECT_EQ(Names(RaycastAll({250, 250})), (Names_t{"onTop", "front", "middle", "back"}));
    top->sortingOrder = -1;
    EXPECT_EQ(Names(RaycastAll({250, 250})), (Names_t{"front", "middle", "back", "onTop"}));

    // A canvas drawn by a camera lies under every overlay, whatever its order.
    auto* camObject = GameObject::Create("Camera");
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    Canvas* world = OverlayCanvas("CameraCanvas", 100);
    world->renderMode = RenderMode::ScreenSpaceCamera;
    world->worldCamera = cam;
    ImageWidget("underCamera", world->gameObject(), {0, 0}, {1024, 768});
    Layout();
    EXPECT_EQ(Names(RaycastAll({250, 250})).back(), "underCamera");
}

TEST_F(RaycastTest, CameraCanvasMapsThroughItsViewportOntoTurnedAndScaledWidgets) {
    auto* camObject = GameObject::Create("Camera");
    camObject->transform()->SetPosition({30, -4, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 3;
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen: 512 × 768 pixels
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->scaleFactor = 2;  // the canvas is 256 × 384 units
    for (Image* i : {back, middle, front}) i->gameObject()->SetActive(false);

    // A 100 × 20 bar centred on the canvas, doubled in length and turned 90°: it stands
    // 200 units (400 pixels) tall and 20 units (40 pixels) wide around the viewport's centre.
    auto* bar = ImageWidget("bar", canvas->gameObject(), {0, 0}, {100, 20});
    auto* rt = bar->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    bar->transform()->SetLocalRotation(90);
    bar->transform()->SetLocalScale({2, 1, 1});
    Layout();

    const Vec2 centre{512 + 256, 384};
    EXPECT_EQ(Names(RaycastAll(centre)), Names_t{"bar"});
    EXPECT_EQ(Names(RaycastAll(centre + Vec2{0, 190})), Names_t{"bar"});
    EXPECT_EQ(Names(RaycastAll(centre + Vec2{0, 210})), Names_t{});  // past its turned length
    EXPECT_EQ(Names(RaycastAll(centre + Vec2{30, 0})), Names_t{});   // past its turned width
    EXPECT_EQ(Names(RaycastAll(centre + Vec2{15, 0})), Names_t{"bar"});
    // The left half of the screen is not this camera's: nothing there.
    rt->sizeDelta = {2000, 2000};
    Layout();
    EXPECT_EQ(Names(RaycastAll({100, 384})), Names_t{});
    EXPECT_EQ(Names(RaycastAll({600, 384})), Names_t{"bar"});
}

}  // namespace
