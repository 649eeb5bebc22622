/*
 * Records frames instead of drawing them, while making textures produce and release their pixels
 * as real drawing would. Submit passes the textures of each batch to Take, which remembers the
 * version it has seen, so an unchanged texture costs one lookup.
 */
#include "engine/render/headless/HeadlessBackend.h"

#include <iterator>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

HeadlessBackend::HeadlessBackend(PixelSize size) : size_(size) {}

void HeadlessBackend::Submit(const RenderFrame& frame) {
    // A full copy, so tests can inspect it after the caller's frame has changed or gone.
    last_ = frame;
    ++submitted_;
    // The textures each draw call binds, as the GPU backend binds them.
    for (const CameraPass& pass : frame.passes)
        for (const DrawBatch& batch : pass.batches) {
            const DrawItem& item = pass.items[batch.firstItem];
            Take(item.texture);
            if (item.material)
                for (const auto& [id, texture] : item.material->textures()) Take(texture);
        }
    // Dead entries are small, so a sweep every 64 frames is enough.
    if (submitted_ % 64 == 0) ForgetDeadTextures();
}

void HeadlessBackend::Take(const TexturePtr& texture) {
    if (!texture || broken_.count(texture->uid())) return;
    Taken& t = taken_[texture->uid()];
    // A new entry also has version 0, but its empty weak pointer counts as expired, so it never
    // passes for one already taken.
    if (t.version == texture->version() && !t.source.expired()) return;
    try {
        // Called for its effect of making the pixels; the result is not needed.
        texture->image();
    } catch (const Error& e) {
        // A page whose file broke after it was loaded: said once, as the GPU backend does.
        broken_.insert(texture->uid());
        // Invalidates the reference t, so nothing may use it after this.
        taken_.erase(texture->uid());
        Log::Error(e.what());
        return;
    }
    texture->ReleasePixels();
    t.version = texture->version();
    t.source = texture;
}

void HeadlessBackend::ForgetDeadTextures() {
    for (auto it = taken_.begin(); it != taken_.end();)
        it = it->second.source.expired() ? taken_.erase(it) : std::next(it);
}

// The warning is given on the first call only; the result is empty each time.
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
