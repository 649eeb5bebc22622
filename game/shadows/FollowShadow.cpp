/*
 * Places its object by way of the screen: the shadow's screen rectangle is measured, and its
 * centre is turned back into a world point. A missing link on the way leaves the object at its
 * last position.
 */
#include "game/shadows/FollowShadow.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationFrame.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(FollowShadow)

void FollowShadow::Reflect(engine::Reflector<FollowShadow>& r) {
    r.Field("target", &FollowShadow::target).Field("yOffset", &FollowShadow::yOffset);
}

void FollowShadow::FixedUpdate() {
    SpriteAnimationRenderer* figure = target.get();
    SpriteAnimationControllerBase* controller = figure ? figure->controller.get() : nullptr;
    const SpriteAnimationFrame* frame = controller ? controller->currentFrame() : nullptr;
    // Without a current frame that has a compound sprite, the shadow's rectangle is not used.
    if (!frame || !frame->compoundSprite) return;
    engine::SpriteRenderer* shadow = figure->shadowRenderer.get();
    MainCamera* main = MainCamera::instance();
    engine::Camera* camera = main ? main->cam.get() : nullptr;
    if (!shadow || !camera) return;
    const engine::Rect rect = SpriteUtils::GetScreenRect(*shadow, *camera);
    // Less than one pixel high counts as no drawing to follow.
    if (rect.height < 1) return;
    // A rectangle at (100, 40) sized 60 by 20 gives (130, 50).
    const engine::Vec3 centre{rect.x + rect.width / 2, rect.y + rect.height / 2, 0};
    transform()->SetPosition(camera->ScreenToWorldPoint(centre) + engine::Vec3{0, yOffset, 0});
}

}  // namespace game
