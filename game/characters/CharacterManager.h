// Keeps every character of the scene in left-to-right order of their world x, re-sorted on
// every frame tick and whenever a character starts, so "left" and "right" neighbours are
// always those of the current screen. One per scene; the latest created is `instance()`.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Instantiate.h"

namespace engine {
class Transform;
}

namespace game {

class Character;

class CharacterManager : public engine::Component {
    ENGINE_CLASS(CharacterManager, engine::Component)
public:
    // Designer-set: what Spawn makes. Data writes "template".
    engine::TemplateRef template_;
    // Every started character that has not been destroyed, in screen order after a sort.
    std::vector<engine::Ref<Character>> players;

    static CharacterManager* instance();
    static void Reflect(engine::Reflector<CharacterManager>& r);

    // By world x, ascending; characters at the same x keep no defined order.
    void SortPlayers();
    // A character made from the template at `pos`, unrotated, below `parent` (world position
    // kept). Throws engine::Error when the template is unset or has no Character.
    Character* Spawn(engine::Vec3 pos, engine::Transform* parent);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The index of the character in players, or -1.
    int IndexOf(const Character* character) const;
    void Remove(const Character* character);

private:
    engine::EventId tickId_ = 0;
    static inline engine::Ref<CharacterManager> instance_;
};

}  // namespace game
