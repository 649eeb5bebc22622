// The backend without a GPU: it keeps the last frame's draw list (per camera, every item
// with its renderer, sprite, world matrix, colour, sort key, texture and parameters) so
// tests can check what would have been drawn, and in what order and batches.
// It takes the pixels of each texture a draw call samples when it first draws with it (and
// again after each change), as the GPU backend uploads them, and then lets a texture made
// from a file release them: a frame that first shows a page waits for its decoding here as
// it would on a device, and the memory held is what a device's process holds.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessBackend final : public RenderBackend {
public:
    static constexpr PixelSize kDefaultSize{1024, 768};
    explicit HeadlessBackend(PixelSize size = kDefaultSize);

    std::string name() const override { return "headless"; }
    PixelSize targetSize() const override { return size_; }
    // The "screen" size that cameras map their viewports onto.
    void SetTargetSize(PixelSize size) { size_ = size; }

    void Submit(const RenderFrame& frame) override;
    void Present() override {}
    std::optional<Image> ReadPixels() override;
    void Upload(const TexturePtr& texture) override { Take(texture); }

    // A copy of the last submitted frame; empty before the first.
    const RenderFrame& lastFrame() const { return last_; }
    int submittedFrames() const { return submitted_; }

private:
    struct Taken {
        uint32_t version = 0;
        std::weak_ptr<Texture> source;
    };
    void Take(const TexturePtr& texture);
    void ForgetDeadTextures();

    std::unordered_map<uint64_t, Taken> taken_;  // by texture uid
    std::set<uint64_t> broken_;                  // textures whose pixels could not be made
    PixelSize size_;
    RenderFrame last_;
    int submitted_ = 0;
    bool warnedPixels_ = false;
};

}  // namespace engine
