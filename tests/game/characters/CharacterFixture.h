// Character tests: the animation fixture's data folder with a few animations of known
// travel and turning, a CharacterManager, a camera showing 8 x 6 world units on the
// 800 x 600 screen, and people built as the scenes build them (a figure with a Character
// on its root).
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

class CharacterTest : public AnimationTest {
protected:
    CharacterTest() {
        using animtest::Frame;
        // Two frames, 8 pixels each (0.1 world units at 80 pixels per unit), a turn at its end.
        WriteAnim("turn", {Frame("a0", {8, 0}), Frame("a1", {8, 0})}, /*flip=*/true);
        // Three frames of 16 pixels left (drawn facing left: x negative), no turn.
        WriteAnim("walk", {Frame("b0", {-16, 0}), Frame("b1", {-16, 0}), Frame("b2", {-16, 4})});
        WriteAnim("stand", {Frame("f0"), Frame("f1")});
        WriteAnim("gender", {Frame("f0", {}, {"female"}), Frame("f1"), Frame("f2", {}, {"male"})});
        manager = MakeManager();
        camera = MakeCamera("Camera", {0, 0, -10}, 3);
        camera->isMain = true;
        auto* go = engine::GameObject::Create("Characters");
        characters = go->AddComponent<game::CharacterManager>();
    }
    struct Person {
        animtest::Figure figure;
        game::Character* character = nullptr;
        game::Character* operator->() const { return character; }
    };
    Person MakePerson(const std::string& name, float x = 0, bool flipped = false) {
        Person p;
        p.figure = animtest::Figure::Make(name, flipped);
        p.figure.root->transform()->SetPosition({x, 0, 0});
        p.character = p.figure.root->AddComponent<game::Character>();
        return p;
    }
    // One display frame (starts, late updates), then one frame tick.
    void Tick() {
        runtime.StepFrame(1.0f / 60);
        game::FrameTickManager::FrameTick();
    }
    game::AnimationManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    game::CharacterManager* characters = nullptr;
};
