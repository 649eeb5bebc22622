#include "engine/render/headless/HeadlessBackend.h"

#include "engine/core/Log.h"

namespace engine {

HeadlessBackend::HeadlessBackend(PixelSize size) : size_(size) {}

void HeadlessBackend::Submit(const RenderFrame& frame) {
    last_ = frame;
    ++submitted_;
}

std::optional<Image> HeadlessBackend::ReadPixels() {
    if (!warnedPixels_) {
        warnedPixels_ = true;
        Log::Warning(
            "the headless renderer draws no pixels: screenshots need a window (the GLES3 "
            "renderer; SDL_VIDEODRIVER=offscreen works without a display)");
    }
    return std::nullopt;
}

}  // namespace engine
