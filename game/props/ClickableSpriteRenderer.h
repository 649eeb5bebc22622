// Shows a world button's state with sprites: up, held down, and switched on; and shakes the
// drawing sideways as a hint. Listens to the Clickable it names.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/SpriteRenderer.h"
#include "game/props/Clickable.h"

namespace game {

class ClickableSpriteRenderer : public engine::Component {
    ENGINE_CLASS(ClickableSpriteRenderer, engine::Component)
public:
    // Shake of a hint: half a second, sideways only.
    static constexpr float kShakeStrength = 0.2f;

    // The button it shows, and the renderer it changes: those on its own object when unset.
    engine::Ref<Clickable> source;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // upSprite, when unset, is what the renderer shows before the first frame.
    engine::SpriteRef upSprite;
    engine::SpriteRef downSprite;
    engine::SpriteRef toggleOnSprite;

    void UpdateSprite();
    void Shake();

    static void Reflect(engine::Reflector<ClickableSpriteRenderer>& r);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::vector<engine::EventId> listeners_;
    engine::Ref<Clickable> subscribed_;
};

}  // namespace game
