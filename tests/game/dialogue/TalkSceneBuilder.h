// The talk as a sub-scene holds it, built by code for the dialogue tests: a woman (the
// player) and a stranger with the baked figure animations, the bench, the conversation's
// canvas from data/templates/dialogue-bubble.json (with our bench conversation), and a
// script machine with the approach and the talk states. A small component keeps the test
// camera on the woman, as the main camera does in the game.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/dialogue/Dialog.h"
#include "game/dialogue/TalkApproachState.h"
#include "game/dialogue/TalkState.h"

namespace talktest {

class FollowPlayer : public engine::Component {
    ENGINE_CLASS(FollowPlayer, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    engine::Vec2 offset{0, 1.6f};
    void LateUpdate() override {
        if (!target) return;
        engine::Vec3 p = transform()->position();
        transform()->SetPosition(
            {target->position().x + offset.x, target->position().y + offset.y, p.z});
    }
};

struct TalkScene {
    game::Character* player = nullptr;
    game::Character* npc = nullptr;
    engine::Transform* bench = nullptr;
    game::Dialog* dialog = nullptr;
    game::ObjectFSM* script = nullptr;
    game::TalkApproachState* approach = nullptr;
    game::TalkState* talk = nullptr;
};

// A person as the scene data makes one: the root moved by the offsets, the animated body
// with the overlay below it, the shadow beside it, the bubble's anchor above the head.
inline game::Character* MakePerson(engine::Transform* parent, const std::string& name, float x) {
    auto* root = engine::GameObject::Create(name, parent);
    root->transform()->SetPosition({x, 0, 0});
    auto* body = engine::GameObject::Create("Body", root->transform());
    auto* main = body->AddComponent<engine::SpriteRenderer>();
    auto* pin = engine::GameObject::Create("Pin", body->transform())
                    ->AddComponent<engine::SpriteRenderer>();
    auto* shadow = engine::GameObject::Create("Shadow", root->transform())
                       ->AddComponent<engine::SpriteRenderer>();
    body->AddComponent<game::SpriteAnimationControllerQueued>();
    auto* r = body->AddComponent<game::SpriteAnimationRenderer>();
    r->mainRenderer = main;
    r->shadowRenderer = shadow;
    r->pinRenderer = pin;
    r->movementTarget = root->transform();
    auto* head = engine::GameObject::Create("Text Position", root->transform());
    head->transform()->SetLocalPosition({0, 2.7f, 0});
    auto* c = root->AddComponent<game::Character>();
    c->textPosition = head->transform();
    return c;
}

// Builds the talk below `subScene` (kept inactive while it is built); the camera follows
// the woman when one is given.
inline TalkScene BuildTalk(engine::Transform* subScene, engine::Camera* camera) {
    TalkScene s;
    auto* people = engine::GameObject::Create("People", subScene);
    people->SetActive(false);
    s.player = MakePerson(people->transform(), "Woman", -6);
    s.player->SetIsFemale(true);
    s.npc = MakePerson(people->transform(), "Stranger", 0);
    auto* bench = engine::GameObject::Create("Bench", people->transform());
    bench->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::RenderAssets::FindSprite("atlases/dialogue#bench");
    s.bench = bench->transform();

    auto* canvas = engine::Instantiate(engine::TemplateRef("templates/dialogue-bubble.json"),
                                       people->transform());
    canvas->SetActive(false);
    s.dialog = canvas->GetComponent<game::Dialog>();

    auto* script = engine::GameObject::Create("Script", people->transform());
    s.script = script->AddComponent<game::ObjectFSM>();
    auto* approach = engine::GameObject::Create("Approach", script->transform());
    approach->SetActive(false);
    s.approach = approach->AddComponent<game::TalkApproachState>();
    s.approach->player = s.player;
    s.approach->npc = s.npc;
    s.approach->bench = s.bench;
    s.approach->benchOffset = {-1.1f, 0, 0.1f};
    auto* talk = engine::GameObject::Create("Talk", script->transform());
    talk->SetActive(false);
    s.talk = talk->AddComponent<game::TalkState>();
    s.talk->player = s.player;
    s.talk->npc = s.npc;
    s.talk->dialog = s.dialog;
    s.script->startState = s.approach;
    if (camera) camera->gameObject()->AddComponent<FollowPlayer>()->target = s.player->transform();
    people->SetActive(true);
    return s;
}

}  // namespace talktest
