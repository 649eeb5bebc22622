#include "game/camera/ConstrainAspect.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/ScreenManager.h"

namespace game {

ENGINE_REGISTER(ConstrainAspect)

void ConstrainAspect::Reflect(engine::Reflector<ConstrainAspect>& r) {
    // Before the main camera (1000): subscribed first, it cuts the viewport before the
    // camera measures the picture for its size on the same resolution change.
    r.Field("max", &ConstrainAspect::max)
        .Field("maxSmall", &ConstrainAspect::maxSmall)
        .Field("min", &ConstrainAspect::min)
        .Field("minSmall", &ConstrainAspect::minSmall)
        .Method("UpdateConstrained", &ConstrainAspect::UpdateConstrained)
        .ExecutionOrder(990);
}

engine::Camera* ConstrainAspect::camera() {
    if (!camera_) camera_ = GetComponent<engine::Camera>();
    return camera_.get();
}

void ConstrainAspect::Start() {
    UpdateConstrained();
    resolutionListener_ = ScreenManager::OnResolutionChanged().Add([this] { UpdateConstrained(); });
}

void ConstrainAspect::OnDestroy() {
    ScreenManager::OnResolutionChanged().Remove(resolutionListener_);
}

void ConstrainAspect::UpdateConstrained() {
    engine::Camera* cam = camera();
    if (!cam) {
        engine::Log::Error("ConstrainAspect on '" + gameObject()->path() +
                           "': no Camera on the same object");
        return;
    }
    engine::PixelSize screen = ScreenManager::screenSize();
    if (screen.width <= 0 || screen.height <= 0) return;
    auto W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    float a = W / H;
    bool small = ScreenManager::IsSmallWholeScreen();
    float tallLimit = small ? maxSmall : max;
    float wideLimit = small ? minSmall : min;
    float viewW = std::min(wideLimit / a, 1.0f) * W;
    float viewH = std::min(a / tallLimit, 1.0f) * H;
    // Whole pixels, halves to the even neighbour: a bar of half a pixel is no bar.
    float x = engine::Mathf::Round((W - viewW) / 2);
    float y = engine::Mathf::Round((H - viewH) / 2);
    if (x <= 0 && y <= 0) {
        isConstrained_ = false;
        cam->rect = {0, 0, 1, 1};
    } else {
        isConstrained_ = true;
        cam->rect = {x / W, y / H, viewW / W, viewH / H};
    }
}

}  // namespace game
