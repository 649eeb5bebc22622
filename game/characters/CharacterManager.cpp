/*
 * Holds the shared list that characters use to find their neighbours. Characters add themselves in
 * their own Start, so Spawn does not touch the list. Start hooks the sort to the frame tick and
 * OnDestroy unhooks it. An index from IndexOf holds only until the next sort or removal.
 */
#include "game/characters/CharacterManager.h"

#include <algorithm>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/characters/Character.h"
#include "game/core/FrameTickManager.h"

namespace game {

ENGINE_REGISTER(CharacterManager)

void CharacterManager::Reflect(engine::Reflector<CharacterManager>& r) {
    r.Field("template", &CharacterManager::template_);
}

CharacterManager* CharacterManager::instance() {
    return instance_.get();
}

void CharacterManager::Awake() {
    instance_ = this;
}

void CharacterManager::Start() {
    tickId_ = FrameTickManager::OnFrameTick().Add([this] { SortPlayers(); });
}

void CharacterManager::OnDestroy() {
    // The handler captures this object, so it must be gone before the object is. An id of 0 means
    // that Start has not run.
    if (tickId_) FrameTickManager::OnFrameTick().Remove(tickId_);
    tickId_ = 0;
    // An older manager that is destroyed late must not clear a newer one.
    if (instance_.get() == this) instance_ = nullptr;
}

void CharacterManager::SortPlayers() {
    // Destroyed characters leave on their own; a reference gone null is dropped here too.
    std::erase_if(players, [](const engine::Ref<Character>& c) { return !c.get(); });
    // Null references had to go first, because the comparison dereferences both sides. The sort is
    // stable, so characters at equal x do not swap places from one tick to the next.
    std::stable_sort(players.begin(), players.end(),
                     [](const engine::Ref<Character>& a, const engine::Ref<Character>& b) {
                         return a->transform()->position().x < b->transform()->position().x;
                     });
}

int CharacterManager::IndexOf(const Character* character) const {
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i].get() == character) return static_cast<int>(i);
    return -1;
}

void CharacterManager::Remove(const Character* character) {
    std::erase_if(players, [character](const engine::Ref<Character>& c) {
        return c.get() == character || !c.get();
    });
}

Character* CharacterManager::Spawn(engine::Vec3 pos, engine::Transform* parent) {
    if (!template_.isSet())
        throw engine::Error(gameObject()->path() + ": CharacterManager has no template to spawn");
    // Made without a parent, so that pos is a world position; the parent is attached further down,
    // once the Character is known to exist.
    engine::GameObject* made = engine::Instantiate(template_, nullptr, pos, 0);
    auto* character = made->GetComponent<Character>();
    if (!character) {
        // Copied before the object is destroyed, as the message still needs it.
        const std::string name = made->name;
        engine::Destroy(made);
        throw engine::Error(gameObject()->path() + ": the spawned template '" + name +
                            "' has no Character");
    }
    if (parent) made->transform()->SetParent(parent, true);
    return character;
}

}  // namespace game
