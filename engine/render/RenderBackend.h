// What draws a frame: the GLES3 backend (a window's GPU context) or the headless one
// (no GPU; keeps the draw list for tests). The render system builds the frame, sorted and
// batched, and hands it over; backends only draw or record it.
#pragma once
#include <optional>
#include <string>
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/PixelSize.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // "GLES3" or "headless": named in warnings about what a backend cannot do.
    virtual std::string name() const = 0;
    // Size of what it draws into, in pixels; cameras map their viewports onto it.
    virtual PixelSize targetSize() const = 0;
    // Draws (or records) the frame. The caller keeps the frame alive and unchanged until
    // it starts building the next one, so a backend may look at it again until then.
    virtual void Submit(const RenderFrame& frame) = 0;
    // Shows the submitted frame (swaps buffers); nothing for backends without a screen.
    virtual void Present() = 0;
    // The picture of the last submitted frame: rows from the top, straight alpha. Empty,
    // with one warning naming the backend, when it has no pixels.
    virtual std::optional<Image> ReadPixels() = 0;
    // Waits until the GPU has finished everything submitted (benchmarks).
    virtual void Finish() {}
    // Takes a texture's pixels before anything draws with it, as its first draw would (the
    // GPU uploads them): the render system hands over the pages the prefetch thread has
    // made, so that they do not wait in memory until their first draw.
    virtual void Upload(const TexturePtr& texture) = 0;
};

}  // namespace engine
