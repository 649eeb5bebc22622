// The pointer's state (pointing, grabbing, about to grab) from widgets, the grab layer and
// registered sources, and the cursor picture chosen from it: normal and inverted, hardware
// and software, and never without a mouse.
#include <gmock/gmock.h>
#include "engine/input/InputSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/grab/GrabTestSupport.h"
#include "game/input/CursorImages.h"
#include "game/input/CursorManager.h"
#include "game/input/PointerManager.h"

using namespace engine;
using game::CursorManager;
using game::PointerManager;

namespace {

// A clickable prop or a grab puppet, as the pointer sees it.
class FakeSource : public Component, public PointerManager::IMouseOverSource {
    ENGINE_CLASS(FakeSource, Component)
public:
    // Tests write these two flags directly and the overrides only hand them back, so a change
    // counts the next time the pointer asks.
    bool over = false;
    bool grab = false;
    bool IsMouseOver() override { return over; }
    bool IsGrabPointer() override { return grab; }
    // Registration waits for Start, so a source just added is unknown to the pointer until a frame
    // has run.
    void Start() override { PointerManager::RegisterMouseOverSource(this); }
    void OnDestroy() override { PointerManager::UnregisterMouseOverSource(this); }
};

// Counts what reaches the system cursor.
class CountingBackend : public CursorBackend {
public:
    // The counter belongs to the fixture, because the backend itself is handed over to the input
    // system and can't be read afterwards.
    explicit CountingBackend(int* sets) : sets_(sets) {}
    std::string platformName() const override { return "test"; }
    // Each call counts, even one with the same picture again, so a steady count means that the
    // caller made no call. The result reports success.
    bool SetImage(const CursorImage&, Vec2) override { return ++*sets_, true; }
    void SetDefault() override {}
    void ShowSystemCursor(bool) override {}

private:
    int* sets_;
};

// Tests move the scripted mouse or set the source's flags, run a frame, and then read the chosen
// picture with Shown() and the calls to the system cursor from systemSets.
class PointerCursorTest : public grabtest::GrabTest {
protected:
    PointerCursorTest() {
        GameObject::Create("Game")->AddComponent<game::Game>();
        rig = GameObject::Create("Rig")->AddComponent<game::MainCamera>();
        // Installed before the cursor manager exists, so its very first picture is counted too.
        InputSystem::current().cursor().SetBackend(std::make_unique<CountingBackend>(&systemSets));
        GameObject* go = GameObject::Create("Cursor");
        // Inactive until the pictures, the hotspot and the rest are filled in, so that the manager
        // doesn't start up with empty fields.
        go->SetActive(false);
        cursors = go->AddComponent<CursorManager>();
        cursors->cursorPoint = Sprite("point");
        cursors->cursorDefault = Sprite("default");
        cursors->cursorPrepareGrab = Sprite("prepare-grab");
        cursors->cursorGrab = Sprite("grab");
        cursors->cursorPointInvert = Sprite("point-invert");
        cursors->cursorDefaultInvert = Sprite("default-invert");
        cursors->cursorPrepareGrabInvert = Sprite("prepare-grab-invert");
        cursors->cursorGrabInvert = Sprite("grab-invert");
        // Counted from the picture's top-left corner, to the right and down.
        cursors->hotspot = {11, 7};
        go->SetActive(true);

        // A button in the lower-left corner of the screen.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* b = GameObject::Create("Button", canvas->transform());
        auto* rt = ui::RectTransform::Ensure(b);
        // With anchors and pivot at zero the 100 by 50 rectangle starts in the corner, so the
        // pixel (50, 25) that the tests use is its middle.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {100, 50};
        b->AddComponent<ui::Image>();
        button = b->AddComponent<ui::Button>();
        // It registers before its first frame, which each test runs.
        source = GameObject::Create("Puppet")->AddComponent<FakeSource>();
    }
    ~PointerCursorTest() override {
        rig->SetIsInverted(false);  // process-wide
        // The list is static and outlives the fixture; an entry left in it would be asked by the
        // next test's pointer.
        PointerManager::mouseOverSources.clear();
    }
    static SpriteRef Sprite(const std::string& name) {
        return RenderAssets::FindSprite("atlases/cursors#" + name);
    }
    // The mouse over a world point, or over a screen pixel.
    void MouseAt(Vec2 world) { scripted.MouseMove(Screen(world)); }
    void MouseAtPixel(Vec2 pixel) { scripted.MouseMove(pixel); }
    // Reads the manager's own choice, not the backend's. A null picture reads as "system", whether
    // it was never set or was cleared.
    std::string Shown() const {
        return cursors->cursor ? cursors->cursor->name() : std::string("system");
    }

    game::MainCamera* rig = nullptr;
    CursorManager* cursors = nullptr;
    ui::Button* button = nullptr;
    FakeSource* source = nullptr;
    int systemSets = 0;
};

TEST_F(PointerCursorTest, EachStateOfThePointerShowsItsPicture) {
    Rigidbody2D* crate = Box("crate", {3, 0}, {1, 1});
    // The closures capture by reference and run only after the loop has reset everything, so a
    // case states just what differs from an idle pointer.
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* shown;
    };
    const Case cases[] = {
        {"nothing under the pointer",
         [&] {
             MouseAt({-3, 2});
         },
         "default"},
        {"a grabbable body under it",
         [&] {
             MouseAt({3, 0});
         },
         "prepare-grab"},
        {"an interactable button",
         [&] {
             MouseAtPixel({50, 25});
         },
         "point"},
        {"a button that is not interactable",
         [&] {
             button->interactable = false;
             MouseAtPixel({50, 25});
         },
         "default"},
        {"a clicked source", [&] { source->over = true; }, "point"},
        {"a grab source, button up",
         [&] {
             source->over = true;
             source->grab = true;
         },
         "prepare-grab"},
        {"a grab source, button held",
         [&] {
             source->over = true;
             source->grab = true;
             scripted.MouseDown(0);
         },
         "grab"},
        {"a rectangle test asked for feedback",
         [&] { input->mouseOver = true; },  // as a test of this frame's pass would set it
         "point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the previous case left, such as the disabled button or the held mouse
        // button. The frame after it lets the release and the move take effect before the case is
        // set. The source cases keep this empty spot, so only their flags can change the picture.
        MouseAt({-3, 2});
        button->interactable = true;
        source->over = source->grab = false;
        scripted.MouseUp(0);
        Frame();
        c.set();
        // The branch is picked by the text of the case's name: a renamed case must keep this
        // beginning, or it runs a whole frame instead.
        if (std::string(c.what).starts_with("a rectangle")) {
            cursors->LateUpdate();  // the flag lives from the input pass to the cursor's turn
        } else {
            Frame();
        }
        EXPECT_EQ(Shown(), c.shown);
    }
    (void)crate;
}

TEST_F(PointerCursorTest, PointingWinsOverGrabbingAndGrabbingOverPreparing) {
    Box("crate", {3, 0}, {1, 1});
    Down(0, {3, 0});  // a finger holds the crate
    MouseAt({3, 0});
    Frame();
    // Without a real grab the crate under the mouse would only give "prepare-grab", so this is
    // checked first.
    ASSERT_TRUE(game::PhysicsTouchInput::IsGrabbing());
    EXPECT_EQ(Shown(), "grab");
    // The finger is still down, so the crate stays held while the mouse points at the button: both
    // states hold and pointing has to win.
    MouseAtPixel({50, 25});
    Frame();
    EXPECT_EQ(Shown(), "point");
}

TEST_F(PointerCursorTest, WithTheCameraInvertedEveryPictureIsItsInvertedOne) {
    rig->SetIsInverted(true);
    MouseAt({-3, 2});
    Frame();
    EXPECT_EQ(Shown(), "default-invert");
    MouseAtPixel({50, 25});
    Frame();
    EXPECT_EQ(Shown(), "point-invert");
    source->over = source->grab = true;
    // The mouse must leave the button, since pointing would win over the grab source. The source
    // reports itself as under the pointer wherever the mouse is.
    MouseAt({-3, 2});
    Frame();
    EXPECT_EQ(Shown(), "prepare-grab-invert");
    scripted.MouseDown(0);
    Frame();
    EXPECT_EQ(Shown(), "grab-invert");
}

TEST_F(PointerCursorTest, TheSystemCursorChangesOnlyWhenThePictureDoes) {
    MouseAt({-3, 2});
    Frame();
    const int afterFirst = systemSets;
    EXPECT_EQ(afterFirst, 1);
    // The mouse rests, so the same picture is chosen each frame and must not be set again.
    Frames(5);
    EXPECT_EQ(systemSets, afterFirst);
    const CursorImage* image = InputSystem::current().cursor().image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 46);  // the whole canvas, so the hotspot stays where it was drawn
    EXPECT_EQ(InputSystem::current().cursor().hotspot(), Vec2(11, 7));
    // The arrow's tip is drawn at the hotspot: ink just below it, nothing above.
    auto alphaAt = [&](int x, int y) {
        // Four bytes a pixel, row by row from the top, alpha last: (12, 10) in a 46 wide picture
        // is byte (10 * 46 + 12) * 4 + 3 = 1891.
        return image->rgba[(std::size_t(y) * image->width + x) * 4 + 3];
    };
    EXPECT_GT(alphaAt(12, 10), 200);
    EXPECT_EQ(alphaAt(11, 1), 0);
    MouseAtPixel({50, 25});
    Frame();
    EXPECT_EQ(systemSets, afterFirst + 1);
}

TEST_F(PointerCursorTest, WithoutAMouseTheCursorIsNeverSet) {
    // Before the first frame, as a single frame with a mouse would already set a picture.
    scripted.SetMousePresent(false);
    Box("crate", {3, 0}, {1, 1});
    // With a mouse these two places would show "default" and "prepare-grab".
    for (Vec2 at : {Vec2{-3, 2}, Vec2{3, 0}}) {
        MouseAt(at);
        Frames(3);
        EXPECT_EQ(Shown(), "system");
    }
    EXPECT_EQ(systemSets, 0);
    EXPECT_EQ(InputSystem::current().cursor().image(), nullptr);
}

TEST_F(PointerCursorTest, ADestroyedSourceThatNeverUnregisteredIsSkipped) {
    auto* careless = GameObject::Create("Careless")->AddComponent<FakeSource>();
    Frame();
    careless->over = true;
    // The point is far from the button and the puppet's flag is off, so only the careless source
    // can make this true.
    EXPECT_TRUE(PointerManager::IsPointing({900, 700}));
    // As if it had gone without unregistering: its handle reads null, and the pointer must
    // not call it.
    PointerManager::mouseOverSources.back().owner = nullptr;
    // The source's flag is still on, so false shows that it was not asked. The same query also
    // drops the dead entry, which leaves one of the two.
    EXPECT_FALSE(PointerManager::IsPointing({900, 700}));
    EXPECT_EQ(PointerManager::mouseOverSources.size(), 1u) << "only the puppet is left";
}

TEST_F(PointerCursorTest, TheSoftwareCursorPutsItsClickPointUnderTheMouse) {
    cursors->cursorMode = CursorMode::ForceSoftware;
    // Clears the current picture so that the next frame has to set one, now in the software mode.
    cursors->SetCursor(nullptr);
    const Vec2 mouse{400, 300};
    MouseAtPixel(mouse);
    Frame();
    ASSERT_NE(InputSystem::current().cursor().softwareImage(), nullptr);
    auto* drawn = cursors->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->enabled());
    EXPECT_EQ(drawn->sprite, cursors->cursorDefault);
    // The picture's top-left corner sits at the mouse minus the hotspot, one picture pixel
    // to a screen pixel.
    const Rect canvas = drawn->sprite->untrimmedBounds();
    // The untrimmed bounds include the transparent margin, which the hotspot is measured from.
    // World y grows upwards, so the top edge is yMax.
    Vec3 topLeft = drawn->transform()->TransformPoint({canvas.x, canvas.yMax(), 0});
    Vec3 bottomRight = drawn->transform()->TransformPoint({canvas.xMax(), canvas.y, 0});
    Vec3 a = camera->WorldToScreenPoint(topLeft), b = camera->WorldToScreenPoint(bottomRight);
    // Mouse (400, 300) and hotspot (11, 7) put the top-left corner at (389, 307), because screen y
    // grows upwards too. At 46 pixels a side the opposite corner is (435, 261).
    EXPECT_NEAR(a.x, mouse.x - 11, 0.01f);
    EXPECT_NEAR(a.y, mouse.y + 7, 0.01f);
    EXPECT_NEAR(b.x - a.x, 46, 0.01f);
    EXPECT_NEAR(a.y - b.y, 46, 0.01f);
    // The fallback of -1 makes a property that was never set fail here as well; it has to be an
    // explicit 0.
    EXPECT_EQ(drawn->propertyBlock().GetFloat("_Invert", -1), 0) << "never inverted twice";

    cursors->cursorMode = CursorMode::Auto;
    // The mouse still rests over nothing, which calls for the default picture. Setting a different
    // one makes the next frame change it, this time in the automatic mode.
    cursors->SetCursor(cursors->cursorPoint);
    Frame();
    EXPECT_FALSE(drawn->enabled()) << "the system draws it again";
}

}  // namespace
