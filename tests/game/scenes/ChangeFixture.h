// The change sub-scene built as the story scene builds it, with the baked figure
// animations: a person (root moved by the offsets, the body with its overlay, the shadow),
// two pins on a long floor, the pins' path out, the pins lying on the ground, and a script
// machine with the four states of the change and the walk and a configured
// TalkApproachState. The sub-scene's endings lead nowhere (it stays; the endings are
// recorded). The main camera rig shows 10 units by 13.3 on the 800 x 600 headless screen.
#pragma once
#include <gmock/gmock.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "game/core/StoryEvents.h"
#include "game/dialogue/TalkApproachState.h"
#include "game/joints/Pin.h"
#include "game/joints/PinPhysics.h"
#include "game/scenes/SexChangeStateLeave.h"
#include "game/scenes/SexChangeStateShit.h"
#include "game/scenes/SexChangeStateStart.h"
#include "game/scenes/WalkSceneState.h"
#include "tests/game/scenes/SceneTestSupport.h"

// Assembles a complete change sub-scene and leaves it asleep until a test enters one of the
// script's states. The constructor sets up renderer, camera and managers first, then the story,
// and last the people, pins and states that hang below the sub-scene. A test calls Enter, steps
// time with Wait or WaitFor, and reads positions, states and the recorded ending names. The ending
// listener and the inverted view reach beyond the fixture, so the destructor undoes both.
class ChangeTest : public scenetest::SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ChangeTest() {
        // Comes before the camera, so that viewport and screen positions are worked out against a
        // known screen size.
        runtime.GetOrAddSystem<engine::RenderSystem>(
            std::make_unique<engine::HeadlessBackend>(engine::PixelSize{800, 600}));
        auto* rig = engine::GameObject::Create("Main Camera");
        rig->transform()->SetPosition({0, 0, -10});
        auto* camObject = engine::GameObject::Create("Camera", rig->transform());
        camera = camObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->isMain = true;
        mainCamera = rig->AddComponent<game::MainCamera>();
        mainCamera->SetIsInverted(false);
        engine::GameObject::Create("Clock")->AddComponent<game::FrameTickManager>();
        auto* animations = engine::GameObject::Create("Animations");
        // Kept inactive until the folder list is filled, so the manager does not wake up with
        // nothing to load.
        animations->SetActive(false);
        animations->AddComponent<game::AnimationManager>()->animationFolders = {
            "assets/animations"};
        animations->SetActive(true);
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();
        // The listener captures the fixture, so its id is kept and the destructor removes it;
        // otherwise a later ending would write into a destroyed object.
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        MakeStory({"Change"});
        subScene = scenes[0];
        subScene->cameraInverted = false;
        subScene->endings.clear();
        for (const char* name : {"", "shitfinished"}) {
            // The reference is good only until the next ending is added, which may move the list's
            // storage, so each ending is filled in within its own turn.
            game::SceneEnd& e = subScene->endings.emplace_back();
            e.name = name;
            e.delay = 0;
        }
        Build();
    }
    ~ChangeTest() override {
        game::StoryEvents::OnEndingTaken().Remove(ending_);
        mainCamera->SetIsInverted(false);
    }

    void Build() {
        engine::Transform* root = subScene->transform();
        auto* floor = engine::GameObject::Create("Floor", root);
        // The box is 0.6 high, so its top lies at -1.55 + 0.3 = -1.25. The people's bodies and
        // shadows and the pins' bases are placed at that same height, so these numbers must change
        // together.
        floor->transform()->SetPosition({0, -1.55f, 0});
        floor->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({400, 0.6f});
        person = MakePerson(root, "Person", {0, 0, 0});
        // Waits 40 units below, far outside the view, which reaches only 5 units up and down from
        // the centre.
        npc = MakePerson(root, "Stranger", {0, -40, 0});
        pin1 = MakePin(root, "Pin 1", -1.0f);
        pin2 = MakePin(root, "Pin 2", -2.6f);  // apart, whatever random turn each gets
        // The two ends of the path differ by 0.35 to the left, 0.22 down and a turn of 45 degrees.
        pinStart = engine::GameObject::Create("Pin Start", root)->transform();
        pinStart->SetPosition({-0.1f, -0.4f, 0});
        pinStart->SetLocalRotation(175);
        pinEnd = engine::GameObject::Create("Pin End", root)->transform();
        pinEnd->SetPosition({-0.45f, -0.62f, 0});
        pinEnd->SetLocalRotation(130);
        pinsOnGround = engine::GameObject::Create("Pins On Ground", root);
        pinsOnGround->SetActive(false);

        auto* script = engine::GameObject::Create("Script", root);
        // Stays inactive while the states are added and wired, so nothing runs with an empty
        // field; Enter switches it on.
        script->SetActive(false);
        machine = script->AddComponent<game::ObjectFSM>();
        // Adds one state on its own child object. The argument is a null pointer that is never
        // read; only its type matters, as it tells the lambda which component to add.
        auto state = [&](const char* name, auto* tag) {
            using State = std::remove_pointer_t<decltype(tag)>;
            auto* s = engine::GameObject::Create(name, script->transform())->AddComponent<State>();
            // Each state is switched off by itself as well, so that activating the script does not
            // start all five at once.
            s->gameObject()->SetActive(false);
            return s;
        };
        start = state("Start", static_cast<game::SexChangeStateStart*>(nullptr));
        start->character = person;
        shit = state("Shit", static_cast<game::SexChangeStateShit*>(nullptr));
        shit->character = person;
        shit->pin1 = pin1;
        shit->pin2 = pin2;
        shit->startTransform = pinStart;
        shit->endTransform = pinEnd;
        walk = state("Walk", static_cast<game::WalkSceneState*>(nullptr));
        // The same two pins as in the state before, so the walk takes over whatever position and
        // motion they were left with.
        walk->character = person;
        walk->pin1 = pin1;
        walk->pin2 = pin2;
        walk->pinsOnGround = pinsOnGround;
        leave = state("Leave", static_cast<game::SexChangeStateLeave*>(nullptr));
        leave->player = person;
        talk = state("Talk Approach", static_cast<game::TalkApproachState*>(nullptr));
        talk->player = person;
        talk->npc = npc;
    }
    // A person as the scene data makes one, facing right (mirrored).
    static game::Character* MakePerson(engine::Transform* parent, const char* name, engine::Vec3 at) {
        auto* root = engine::GameObject::Create(name, parent);
        // The person wakes only after the renderers, the movement target and the character are in
        // place.
        root->SetActive(false);
        root->transform()->SetPosition(at);
        auto* body = engine::GameObject::Create("Body", root->transform());
        body->transform()->SetLocalPosition({0, -1.25f, 0});
        auto* main = body->AddComponent<engine::SpriteRenderer>();
        auto* pin = engine::GameObject::Create("Pin", body->transform())
                        ->AddComponent<engine::SpriteRenderer>();
        auto* shadow = engine::GameObject::Create("Shadow", root->transform())
                           ->AddComponent<engine::SpriteRenderer>();
        shadow->transform()->SetLocalPosition({0, -1.25f, 0});
        body->AddComponent<game::SpriteAnimationControllerQueued>();
        auto* r = body->AddComponent<game::SpriteAnimationRenderer>();
        r->mainRenderer = main;
        r->shadowRenderer = shadow;
        r->pinRenderer = pin;
        // Movement goes to the root rather than the body, because the shadow is the body's sibling
        // and would otherwise be left behind.
        r->movementTarget = root->transform();
        auto* c = root->AddComponent<game::Character>();
        root->SetActive(true);
        c->SetLookDir(game::Direction::Right);
        return c;
    }
    // A pin as the scene data makes one: kinematic until it drops, hidden.
    game::Pin* MakePin(engine::Transform* parent, const char* name, float x) {
        auto* go = engine::GameObject::Create(name, parent);
        // Unlike a person, a pin is not switched on again at the end; it stays hidden until a
        // state or a test shows it.
        go->SetActive(false);
        go->transform()->SetPosition({x, -1.25f, 0});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // The outline starts at height 0, so the pin's position is the middle of its base. It is
        // 0.58 tall and widest, 0.34, at height 0.22.
        go->AddComponent<engine::PolygonCollider2D>()->SetPoints(
            {{-0.12f, 0}, {0.12f, 0}, {0.17f, 0.22f}, {0.08f, 0.58f}, {-0.08f, 0.58f}, {-0.17f, 0.22f}});
        engine::GameObject::Create("Drawing", go->transform())->AddComponent<engine::SpriteRenderer>();
        auto* pin = go->AddComponent<game::Pin>();
        pin->physicObj = body;
        go->AddComponent<game::PinPhysics>();
        return pin;
    }

    // Goes from the outside in: the sub-scene first, then the script object inside it, then the
    // state. The closing frame gives the state its first update before the test looks at it.
    void Enter(game::ObjectFSMState* state) {
        fsm->SetState(subScene);
        machine->gameObject()->SetActive(true);
        machine->SetState(state);
        runtime.StepFrame(kFrame);
    }
    void Wait(float seconds) {
        // Rounded rather than cut off, because the division can land just below a whole number:
        // half a second must give 30 frames, not 29.
        runtime.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }
    // Asks before each step, so a condition that already holds costs no frame, and once more after
    // the last one. It returns false when the time runs out, by default after about 1200 frames,
    // so the caller must check the result.
    bool WaitFor(const std::function<bool()>& done, float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            runtime.StepFrame(kFrame);
        }
        return done();
    }
    // Viewport x of a point in the main camera.
    float ViewportX(float worldX) const { return camera->WorldToViewportPoint({worldX, 0, 0}).x; }
    // The depth of 10 reaches from the rig at -10 to the plane at 0 where the people stand. With
    // the rig at its starting place, 0 gives about -6.67 and 1 about 6.67.
    float WorldXAt(float viewportX) const {
        return camera->ViewportToWorldPoint({viewportX, 0.5f, 10}).x;
    }
    // Worked out from the current screen rectangle, so it must be asked for again once the person
    // or the camera has moved.
    engine::Vec2 ScreenCentreOf(const game::Character* c) const {
        const engine::Rect r = c->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    engine::Camera* camera = nullptr;
    game::MainCamera* mainCamera = nullptr;
    game::SubSceneState* subScene = nullptr;
    game::Character *person = nullptr, *npc = nullptr;
    game::Pin *pin1 = nullptr, *pin2 = nullptr;
    engine::Transform *pinStart = nullptr, *pinEnd = nullptr;
    engine::GameObject* pinsOnGround = nullptr;
    game::ObjectFSM* machine = nullptr;
    game::SexChangeStateStart* start = nullptr;
    game::SexChangeStateShit* shit = nullptr;
    game::WalkSceneState* walk = nullptr;
    game::SexChangeStateLeave* leave = nullptr;
    game::TalkApproachState* talk = nullptr;
    engine::ScriptedInput finger;
    // Names in the order the endings were taken. The fixture does not empty the list between
    // steps, so a test that enters several states sees them all.
    std::vector<std::string> endings;
    engine::EventId ending_ = 0;
};
