// The software cursor: where the system draws no cursor picture (the mode asks for software,
// as on the Windows player), the game draws it over its own frame, one picture pixel to a
// screen pixel, with the click point under the mouse.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/input/CursorManager.h"

namespace game {

namespace {
// In front of everything the cameras draw, and never inverted twice: the inverted pictures
// are already the inverted view's.
constexpr const char* kSortingLayer = "UI";
constexpr int kSortingOrder = 32767;
constexpr float kDistanceAhead = 1;
}  // namespace

void CursorManager::PlaceSoftwareCursor() {
    const bool software = engine::InputSystem::current().cursor().softwareImage() != nullptr;
    engine::Camera* camera = engine::Camera::main();
    engine::SpriteRenderer* drawn = software_.get();
    if (!software || !cursor || !camera) {
        if (drawn) drawn->SetEnabled(false);
        return;
    }
    if (!drawn) {
        engine::GameObject* go = engine::GameObject::Create("Software cursor", transform());
        drawn = go->AddComponent<engine::SpriteRenderer>();
        drawn->sortingLayerName = kSortingLayer;
        drawn->sortingOrder = kSortingOrder;
        engine::MaterialPropertyBlock block;
        block.SetFloat("_Invert", 0);
        drawn->SetPropertyBlock(block);
        software_ = drawn;
    }
    drawn->SetEnabled(true);
    drawn->sprite = cursor;

    const float screenHeight = camera->pixelRect().height;
    if (screenHeight <= 0) return;
    const float worldPerPixel = 2 * camera->orthographicSize / screenHeight;
    const engine::Vec2 mouse = engine::Input::mousePosition();
    const engine::Vec3 at =
        camera->ScreenToWorldPoint({mouse.x, mouse.y, camera->nearClipPlane + kDistanceAhead});
    // The sprite's pivot goes where its click point (hotspot, from the top-left) would put it.
    const engine::Vec2 pivot = cursor->pivot();
    const engine::Vec2 click{hotspot.x, cursor->rect().height - hotspot.y};
    const engine::Vec2 offset = (pivot - click) * worldPerPixel;
    engine::Transform* t = drawn->transform();
    t->SetPosition({at.x + offset.x, at.y + offset.y, at.z});
    const float scale = worldPerPixel * cursor->pixelsPerUnit();
    t->SetLocalScale({scale, scale, 1});
}

}  // namespace game
