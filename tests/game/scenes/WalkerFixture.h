// The walking chain on stand-in animations of known travel: a chain of two walkers (each a
// player-driven figure with a grip body a finger can pull), the fourth person, a main camera
// rig showing 8 x 6 world units on the 800 x 600 screen, the input manager and the grab
// layer. A walker's step moves it 16 pixels (0.2 units) over two frames.
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/scenes/Walker.h"
#include "game/scenes/WalkerChain.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

class WalkerTest : public AnimationTest {
protected:
    static constexpr float kStep = 0.2f;  // world units per step

    WalkerTest() {
        using animtest::Frame;
        engine::Physics2D::SetGravity({0, 0});
        for (const char* p : {"a", "b"}) {
            std::string base = std::string("anim-plugpuppet-walk-") + p;
            WriteAnim(base + "-idle", {Frame("f0")});
            WriteAnim(base + "-left", {Frame("f1", {-8, 0}), Frame("f2", {-8, 0})});
            WriteAnim(base + "-right", {Frame("f1", {8, 0}), Frame("f2", {8, 0})});
        }
        WriteAnim("anim-plugpuppet-walk-fourth-right", {Frame("f1", {8, 0}), Frame("f2", {8, 0})});
        for (const char* n : {"anim-fourth-idle", "anim-fourth-impact", "anim-fourth-afterimpact",
                              "anim-fourth-plugged"})
            WriteAnim(n, {Frame("a0")});
        WriteAnim("anim-walk-loop-walk", {Frame("b0", {-16, 0}), Frame("b1", {-16, 0})});
        WriteAnim("anim-walk-stop-fourth", {Frame("b2", {-8, 0})});
        WriteAnim("anim-fourth-beforeimpact", {Frame("a1", {-24, 0})});
        MakeManager();

        auto* gameObject = engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        input = gameObject->AddComponent<game::InputManager>();
        gameObject->AddComponent<game::Game>();
        gameObject->SetActive(true);
        engine::GameObject::Create("Grab")->AddComponent<game::PhysicsTouchInput>();
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();

        auto* rig = engine::GameObject::Create("Rig");
        rig->transform()->SetPosition({0, 0, -10});
        camera =
            engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        camera->isMain = true;
        mainCamera = rig->AddComponent<game::MainCamera>();
        mainCamera->SetIsInverted(false);
        camera->orthographicSize = 3;

        // The fourth stands at x = -2, facing right, and shows nothing until it is brought in.
        fourthFigure = animtest::Figure::Make("Fourth");
        fourthFigure.root->transform()->SetPosition({-2, 0, 0});
        fourth = fourthFigure.root->AddComponent<game::Character>();
        fourth->SetIsFlipped(true);

        chainObject = engine::GameObject::Create("Chain");
        chainObject->SetActive(false);
        instance = chainObject->AddComponent<game::AnimationTemplateInstance>();
        chain = chainObject->AddComponent<game::WalkerChain>();
        area = chainObject->AddComponent<engine::BoxCollider2D>();
        area->SetIsTrigger(true);
        area->SetSize({1.6f, 1});
        area->SetOffset({0.5f, 0.5f});
        chain->interactionArea = area;
        chain->fourth = fourth;
        chain->physicalObject = engine::GameObject::Create("Physical", chainObject->transform());
        walkerA = MakeWalker("a", 0);
        walkerB = MakeWalker("b", 1);
        instance->onFinish.AddListener([this] { ++finished; });
        chainObject->SetActive(true);
        // The walkers' idles play once before the chain can step.
        Until([this] { return !chain->IsMoving(); });
    }
    ~WalkerTest() override { mainCamera->SetIsInverted(false); }

    game::Walker* MakeWalker(const std::string& prefix, float x) {
        auto* root = engine::GameObject::Create("Walker " + prefix, chainObject->transform());
        root->transform()->SetLocalPosition({x, 0, 0});
        auto* w = root->AddComponent<game::Walker>();
        w->animprefix = prefix;
        auto* body = engine::GameObject::Create("Body", root->transform());
        auto* sprite = body->AddComponent<engine::SpriteRenderer>();
        body->AddComponent<game::SpriteAnimationControllerBase>();
        auto* renderer = body->AddComponent<game::SpriteAnimationRenderer>();
        renderer->mainRenderer = sprite;
        renderer->movementTarget = root->transform();
        auto* player = body->AddComponent<game::SpriteAnimationPlayer>();
        player->fps = 12;
        // The grip a finger pulls: free to slide 0.3 either way along the chain.
        auto* anchor = engine::GameObject::Create("Anchor", root->transform());
        anchor->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* anchorBody = anchor->AddComponent<engine::Rigidbody2D>();
        anchorBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* grip = engine::GameObject::Create("Grip", root->transform());
        grip->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* gripBody = grip->AddComponent<engine::Rigidbody2D>();
        gripBody->SetMass(0.2f);
        gripBody->SetFreezeRotation(true);
        grip->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.8f});
        auto* slider = grip->AddComponent<engine::SliderJoint2D>();
        slider->SetAngle(0);
        slider->SetUseLimits(true);
        slider->SetLimits({-0.3f, 0.3f});
        slider->SetConnectedBody(anchorBody);
        return w;
    }

    // Display frames of 1/60 s until `done` holds; false after `limit` frames.
    template <class F>
    bool Until(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frame() {
        runtime.StepFrame(1.0f / 60);
        game::FrameTickManager::FrameTick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Still() const { return !chain->IsMoving(); }

    // A finger held beside the chain's area, at the screen's left (-1) or right (+1) edge, at
    // the area's height: out of the way of the walkers' grips however far they step.
    engine::Vec2 Beside(int side) const {
        engine::Rect b = area->bounds();
        engine::Vec2 centre = ScreenOf({b.x, b.y + b.height / 2, 0});
        float x = side < 0 ? 2.0f : static_cast<float>(camera->screenSize().width) - 2.0f;
        return {x, centre.y};
    }
    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        return camera->WorldToScreenPoint(world).xy();
    }

    engine::ScriptedInput scripted;
    game::InputManager* input = nullptr;
    engine::Camera* camera = nullptr;
    game::MainCamera* mainCamera = nullptr;
    animtest::Figure fourthFigure;
    game::Character* fourth = nullptr;
    engine::GameObject* chainObject = nullptr;
    game::AnimationTemplateInstance* instance = nullptr;
    game::WalkerChain* chain = nullptr;
    engine::BoxCollider2D* area = nullptr;
    game::Walker* walkerA = nullptr;
    game::Walker* walkerB = nullptr;
    int finished = 0;
};
