// What the plug and button tests share: the grab world of the grab tests (a camera over the
// origin, no gravity, scripted touches in world units) plus a Game, a sound pool with probe
// definitions, plugs made in one line and a journal of every plug event in order.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "game/core/Game.h"
#include "game/grab/GrabTestSupport.h"
#include "game/props/Plug.h"

namespace plugtest {

class PlugTest : public grabtest::GrabTest {
public:
    PlugTest() {
        game::SoundDefinitionPlayer::isAudioEnabled = true;
        auto* listener = engine::GameObject::Create("Listener");
        listener->AddComponent<engine::AudioListener>();
        listener->AddComponent<game::VirtualAudioListener>();
        engine::GameObject::Create("Sounds")->AddComponent<game::SoundInstanceManager>();
        engine::GameObject::Create("Game")->AddComponent<game::Game>();
    }
    ~PlugTest() override { game::Plug::plugs.clear(); }

    // A definition whose plays the test can see with Played.
    game::SoundDefinition* Probe(const std::string& name) {
        auto def = std::make_unique<game::SoundDefinition>();
        engine::AudioSamples s;
        s.channels = 1;
        s.frequency = 48000;
        s.data.assign(2400, 0.1f);
        def->clips.push_back({engine::AudioClip::Create(name, s)});
        game::SoundDefinition* raw = def.get();
        engine::AssetCache::current().Add("assets/sounds/" + name + ".json", std::move(def));
        return raw;
    }
    // Whether the definition played since the last look.
    static bool Played(game::SoundDefinition* def) {
        game::SoundDefinitionPlayer* p = def->playerInstance();
        bool played = p->lastPlayedClip != nullptr;
        p->lastPlayedClip = nullptr;
        return played;
    }

    // A plug on a small box body, its contact point at its origin, its axis at `angle`.
    game::Plug* MakePlug(const std::string& name, engine::Vec2 at, game::PlugType type,
                         game::PlugDirection direction, float angle = 0,
                         engine::RigidbodyType2D bodyType = engine::RigidbodyType2D::Dynamic) {
        engine::Rigidbody2D* body = Box(name.c_str(), at, {0.3f, 0.2f}, 0, bodyType);
        body->transform()->SetRotation(angle);
        // A male plug's body lies behind its contact point along its axis, a socket's body
        // before it: plugged, the two boxes touch and do not overlap.
        body->GetComponent<engine::BoxCollider2D>()->SetOffset(
            {type == game::PlugType::Male ? kBodyOffset : -kBodyOffset, 0});
        auto* plug = body->gameObject()->AddComponent<game::Plug>();
        plug->type = type;
        plug->direction = direction;
        return plug;
    }
    static constexpr float kBodyOffset = 0.2f;
    // The middle of the plug's body, where a finger takes it.
    static engine::Vec2 Handle(const game::Plug* plug) {
        float side = plug->type == game::PlugType::Male ? kBodyOffset : -kBodyOffset;
        return plug->transform()->TransformPoint({side, 0, 0}).xy();
    }

    // The usual pair: a free male cable plug and a female socket.
    game::Plug* Male(const std::string& name, engine::Vec2 at, float angle = 0) {
        return MakePlug(name, at, game::PlugType::Male, game::PlugDirection::Front, angle);
    }
    game::Plug* Female(const std::string& name, engine::Vec2 at, float angle = 0,
                       engine::RigidbodyType2D bodyType = engine::RigidbodyType2D::Dynamic) {
        return MakePlug(name, at, game::PlugType::Female, game::PlugDirection::Back, angle,
                        bodyType);
    }

    // Writes "<label>:<event>" into the journal for each of the plug's four events.
    void Listen(game::Plug* plug, const std::string& label) {
        plug->OnPlug.AddListener([this, label] { journal.push_back(label + ":OnPlug"); });
        plug->OnUnplug.AddListener([this, label] { journal.push_back(label + ":OnUnplug"); });
        plug->OnReleasePlugged.AddListener(
            [this, label] { journal.push_back(label + ":ReleasePlugged"); });
        plug->OnReleaseUnplugged.AddListener(
            [this, label] { journal.push_back(label + ":ReleaseUnplugged"); });
    }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> j = std::move(journal);
        journal.clear();
        return j;
    }

    // Physics steps of 0.02 s each, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame(engine::Time::kFixedDeltaTime);
    }

    std::vector<std::string> journal;
};

}  // namespace plugtest
