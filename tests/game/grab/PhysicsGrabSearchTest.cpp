// Which body a touch grabs and where: sliding on from empty space, one holder at a time, the
// body nearest the camera, the bodies that are never grabbed, the rings beside a point.
#include <gmock/gmock.h>
#include "GrabTestSupport.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;
using game::PhysicsGrabbedObject;
using game::PhysicsTouchInput;
using ::testing::ElementsAre;

namespace grabtest {
namespace {

// The finger starts over nothing and slides right at the disc's height, so the frame in which the
// grab begins shows how far the search reaches.
TEST_F(GrabTest, ATouchFromEmptySpaceGrabsTheBodyItSlidesOntoWhereItFirstLiesOverIt) {
    // A body at the world origin: a touch on empty space must not grab what lies there.
    Rigidbody2D* decoy = Box("decoy", {0, 0}, {0.5f, 0.5f});
    // A disc has an exact edge: its left edge is at x = 1.5 on the line the finger slides along.
    Rigidbody2D* crate = Disc("crate", {2, 2}, 0.5f);
    GrabLog* heard = Listen(crate);
    Listen(decoy);

    Down(0, {0, 2});
    Frame();
    ASSERT_NE(Grab(0), nullptr) << "a touch on empty space gets a touch body";
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_NEAR(TouchBody(0).x, 0, 1e-4f);
    EXPECT_NEAR(TouchBody(0).y, 2, 1e-4f);

    Vec2 before = TouchBody(0);
    // before keeps the touch body's place from the previous frame. In steps of 0.06 the finger is
    // at 1.38 after 23 moves and 1.44 after 24, either side of 1.4, the disc's edge at 1.5 less
    // the reach of 0.1. Forty steps end at 2.4, past the centre, so the loop also ends if nothing
    // is grabbed.
    for (int i = 1; i <= 40 && !Held(0); ++i) {
        before = TouchBody(0);
        Move(0, {0.06f * i, 2});
        Frame();
    }
    ASSERT_EQ(Held(0), crate);
    EXPECT_THAT(heard->Whats(), ElementsAre("grab"));
    Vec2 at = GrabPoint(0);
    // Grabbed at the touch body's own place, the first within reach of the crate (the search
    // reaches 0.1 beside a point).
    EXPECT_NEAR(at.x, TouchBody(0).x, 1e-4f);
    EXPECT_NEAR(at.y, TouchBody(0).y, 1e-4f);
    EXPECT_GE(at.x, 1.4f - 1e-4f);
    EXPECT_LT(before.x, 1.4f) << "the frame before, it was not yet over the crate";
    // This component appears on a body once a touch tries it, so its absence says more than an
    // empty hand would.
    EXPECT_FALSE(decoy->GetComponent<PhysicsGrabbedObject>()) << "never tried";
}

TEST_F(GrabTest, ASecondFingerWaitsUntilTheFirstLetsGoThenGrabsAtItsOwnPlace) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {2, 2});
    GrabLog* heard = Listen(crate);
    Down(0, {-0.5f, 0});
    Frame();
    ASSERT_EQ(Held(0), crate);
    Down(1, {0.5f, 0.4f});
    Frames(10);
    EXPECT_EQ(Held(1), nullptr) << "one holder at a time";
    // grabbedObject is set while no joint holds the crate, which tells a waiting finger from one
    // that found nothing.
    EXPECT_TRUE(Grab(1)->grabbedObject) << "it found the body and keeps trying";
    EXPECT_EQ(crate->GetComponent<PhysicsGrabbedObject>()->grabObjects.size(), 1u);

    Lift(0);
    ASSERT_EQ(Held(1), crate) << "grabbed in the frame the first finger let go";
    Vec2 at = GrabPoint(1);
    EXPECT_NEAR(at.x, TouchBody(1).x, 1e-3f);
    EXPECT_NEAR(at.y, TouchBody(1).y, 1e-3f);
    EXPECT_NEAR(at.x, 0.5f, 0.02f);
    EXPECT_NEAR(at.y, 0.4f, 0.02f);
    ASSERT_THAT(heard->Whats(), ElementsAre("grab", "release", "grab"));
    EXPECT_EQ(heard->heard[2].grab, Grab(1));
    // The handover takes no extra frame, unlike a grab that broke, where the next one starts a
    // frame later.
    EXPECT_EQ(heard->heard[1].frame, heard->heard[2].frame);
}

// The camera sits at z = -10, so the smaller z is the nearer. The case with 2 and -3 catches an
// order that goes by distance from zero, which would pick the first.
TEST_F(GrabTest, OfOverlappingBodiesTheOneNearestTheCameraIsGrabbed) {
    struct Case {
        const char* what;
        float zFirst, zSecond;  // the first is created first
        bool firstIgnored;
        const char* expected;
    };
    const Case cases[] = {
        {"the nearer was made first", -1, 0, false, "first"},
        {"the nearer was made last", 0, -1, false, "second"},
        {"negative and positive z", 2, -3, false, "second"},
        {"the nearer one is ignored", -1, 0, true, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes reach from -0.5 to 0.5 and from -0.3 to 0.7, so the touch at x = 0.1 lies well
        // inside both and only depth or settings can decide.
        Rigidbody2D* first = Box("first", {0, 0}, {1, 1}, c.zFirst);
        Rigidbody2D* second = Box("second", {0.2f, 0}, {1, 1}, c.zSecond);
        // Settings left at their defaults ignore the body, so adding them is enough.
        if (c.firstIgnored) first->gameObject()->AddComponent<game::PhysicsGrabSettings>();
        Down(0, {0.1f, 0});
        Frame();
        ASSERT_NE(Held(0), nullptr);
        EXPECT_EQ(Held(0)->gameObject()->name, c.expected);
        // The body is already held when this is asked, so being held does not hide it from the
        // search.
        EXPECT_EQ(PhysicsTouchInput::Overlap({0.1f, 0}), Held(0)) << "the search agrees";
        // The finger goes up before the bodies go, so the next case starts with a new touch under
        // the same id.
        Lift(0);
        DestroyImmediate(first->gameObject());
        DestroyImmediate(second->gameObject());
    }
}

TEST_F(GrabTest, KinematicStaticIgnoredAndUnbodiedCollidersAreNeverGrabbed) {
    struct Case {
        const char* what;
        bool grabbed;
    };
    const Case cases[] = {
        {"kinematic", false},
        {"static", false},
        {"settings as added", false},
        {"collider without a body", false},
        {"settings that allow it", true},
        {"no settings", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string what = c.what;
        GameObject* go = nullptr;
        if (what == "collider without a body") {
            // There is no body to hand to CanBeGrabbed here, so this case is judged by the touch
            // alone.
            go = GameObject::Create("scenery");
            go->AddComponent<BoxCollider2D>();
        } else {
            auto type = what == "kinematic" ? RigidbodyType2D::Kinematic
                        : what == "static"  ? RigidbodyType2D::Static
                                            : RigidbodyType2D::Dynamic;
            Rigidbody2D* body = Box("body", {0, 0}, {1, 1}, 0, type);
            go = body->gameObject();
            if (what == "settings as added") go->AddComponent<game::PhysicsGrabSettings>();
            if (what == "settings that allow it") Grabbable(body);
            EXPECT_EQ(PhysicsTouchInput::CanBeGrabbed(body), c.grabbed);
        }
        Down(0, {0, 0});
        // A touch with empty hands keeps searching, so several frames give it more than one chance
        // to grab what it must not.
        Frames(3);
        EXPECT_EQ(Held(0) != nullptr, c.grabbed);
        EXPECT_EQ(PhysicsTouchInput::IsGrabbing(), c.grabbed);
        Lift(0);
        DestroyImmediate(go);
    }
    EXPECT_FALSE(PhysicsTouchInput::CanBeGrabbed(nullptr));
}

TEST_F(GrabTest, APointBesideABodyFindsItWithinTheRingsAndTheNearestRingWins) {
    // Discs have exact edges: `gap` is the distance from the point to the disc's edge.
    struct Body {
        const char* name;
        float gap;
        float z;
        float side;  // +1 to the right of the point, -1 to the left
    };
    struct Case {
        const char* what;
        std::vector<Body> bodies;
        const char* expected;  // "" for none
    };
    // Each disc's centre is placed at radius plus gap: a gap of 0.015 puts it at 0.065 with its
    // edge 0.015 from the point. A gap of -0.02 puts it at 0.03, so the point lies inside.
    const float r = 0.05f;
    // 0.095 and 0.105 sit just either side of the search's reach of 0.1. In the last two cases the
    // losing disc has z = -5, nearer the camera, so depth must not outweigh a closer ring.
    const std::vector<Case> cases = {
        {"just beside", {{"thin", 0.015f, 0, 1}}, "thin"},
        {"almost a tenth away", {{"thin", 0.095f, 0, 1}}, "thin"},
        {"beyond a tenth", {{"thin", 0.105f, 0, 1}}, ""},
        {"the nearer ring wins over the body nearer the camera",
         {{"near ring", 0.035f, 0, 1}, {"near camera", 0.055f, -5, -1}},
         "near ring"},
        {"a body under the point wins over one beside it",
         {{"under", -0.02f, 5, 1}, {"beside", 0.01f, -5, -1}},
         "under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> made;
        for (const Body& b : c.bodies)
            made.push_back(Disc(b.name, {b.side * (r + b.gap), 0}, r, b.z)->gameObject());
        // The search is asked directly with no frame stepped, so it has to see bodies made a
        // moment ago.
        Rigidbody2D* found = PhysicsTouchInput::Overlap({0, 0});
        // No body counts as an empty name, which is what the case beyond reach expects.
        EXPECT_EQ(found ? found->gameObject()->name : std::string(), c.expected);
        for (GameObject* go : made) DestroyImmediate(go);
    }
}

TEST_F(GrabTest, IsMouseOverGrabbableLooksOnlyOnTheScreen) {
    // 1024 × 768 pixels show 10 world units of height: the left edge is at x = -6.67.
    Box("edge", {-6.67f, 0}, {1, 1});
    Box("top", {0, 5}, {1, 1});
    Box("middle", {0, 0}, {1, 1});
    struct Case {
        const char* what;
        Vec2 pixel;
        bool over;
    };
    // A pixel is 10 / 768 of a unit, about 0.013. Pixel -10 is therefore at x = -6.8, still inside
    // the edge box, and row 769 is at y = 5.01, inside the top box. Only the screen's bounds can
    // make those two false; row 768 itself still counts as on the screen.
    const Case cases[] = {
        {"over the middle body", {512, 384}, true},
        {"over empty space", {300, 700}, false},
        {"over the edge body, on the screen", {10, 384}, true},
        {"over the edge body, off the screen", {-10, 384}, false},
        {"over the top body, on the top row", {512, 768}, true},
        {"over the top body, above the screen", {512, 769}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.MouseMove(c.pixel);
        Frame();
        EXPECT_EQ(PhysicsTouchInput::IsMouseOverGrabbable(), c.over);
    }
    scripted.MouseMove({10, 384});
    Frame();
    // The answer is true just before the layer goes, so the false after it can only come from the
    // missing layer.
    ASSERT_TRUE(PhysicsTouchInput::IsMouseOverGrabbable());
    DestroyImmediate(touchInput);
    EXPECT_FALSE(PhysicsTouchInput::IsMouseOverGrabbable()) << "no grab layer, no grabbing";
}

// Calls ReleaseAllInput in its Update when asked: a state exit between the input pass and
// the late grab attempts.
class ReleaseInUpdate : public Component {
    ENGINE_CLASS(ReleaseInUpdate, Component)
public:
    // Works once: the first Update after arming calls the release and clears the flag.
    bool armed = false;
    void Update() override {
        if (armed) FindObjectOfType<game::InputManager>()->ReleaseAllInput();
        armed = false;
    }
};

TEST_F(GrabTest, ATouchStartedWhileInputIsOffGetsNoTouchBody) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    input->inputEnabled = false;
    Down(0, {0, 0});
    Frame();
    EXPECT_EQ(Grab(0), nullptr);
    // Input stays off for these frames too, and the touch must not be picked up late.
    Frames(2);
    EXPECT_EQ(Grab(0), nullptr);
    EXPECT_FALSE(crate->GetComponent<PhysicsGrabbedObject>());
}

TEST_F(GrabTest, ATouchReleasedInTheFrameItStartedGrabsNothing) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    GrabLog* heard = Listen(crate);
    // Armed before the finger goes down, so the release falls in the very frame that first sees
    // the touch.
    GameObject::Create("State")->AddComponent<ReleaseInUpdate>()->armed = true;
    Down(0, {0, 0});
    Frames(3);
    EXPECT_TRUE(heard->heard.empty()) << "a released touch is absent: no grab, no release";
    EXPECT_EQ(Grab(0), nullptr);
}

TEST_F(GrabTest, WithoutACameraTouchesGrabNothingAndTheLogSaysWhyOnce) {
    Box("crate", {0, 0}, {1, 1});
    // The pixel is worked out while the camera still exists. Down would ask the camera again, so
    // the touch is scripted in pixels below.
    Vec2 pixel = Screen({0, 0});
    DestroyImmediate(camera->gameObject());
    scripted.TouchDown(0, pixel);
    Frames(5);
    EXPECT_EQ(Grab(0), nullptr);
    // The pointer state asks every frame; the log must not fill up.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PhysicsTouchInput::IsMouseOverGrabbable());
    // One error covers the five frames with a finger down and the three direct questions together.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no camera found for input"));
}

TEST_F(GrabTest, AnyCameraServesWhenNoneIsMarkedMain) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    Vec2 pixel = Screen({0, 0});
    camera->isMain = false;
    scripted.TouchDown(0, pixel);
    Frame();
    EXPECT_EQ(Held(0), crate);
    // Falling back to an unmarked camera is a normal case and must not be logged as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GrabTest, OfTwoGrabLayersTheNewestHandlesTouchesAndTheOtherTakesOverWhenItGoes) {
    // Counts touch bodies in the whole scene, so two layers answering the same touch would give 2.
    auto touchBodies = [] { return FindObjectsOfType<game::PhysicsGrabObject>().size(); };
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    auto* second = GameObject::Create("Grab 2")->AddComponent<PhysicsTouchInput>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only the newest grabs"));
    EXPECT_EQ(PhysicsTouchInput::instance(), second);
    Frame();  // its Start subscribes
    Down(0, {0, 0});
    Frame();
    EXPECT_EQ(touchBodies(), 1u) << "one touch body per touch";
    EXPECT_EQ(Held(0), crate);
    Lift(0);

    DestroyImmediate(second->gameObject());
    EXPECT_EQ(PhysicsTouchInput::instance(), touchInput);
    // No frame is stepped after the newer layer goes. The older one subscribed in the fixture's
    // first frame and must take this touch at once.
    Down(0, {0, 0});
    Frame();
    EXPECT_EQ(Held(0), crate);
}

}  // namespace
}  // namespace grabtest
