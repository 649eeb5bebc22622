// The backend without a GPU: it keeps the last frame's draw list (per camera, every item
// with its renderer, sprite, world matrix, colour, sort key, texture and parameters) so
// tests can check what would have been drawn, and in what order and batches.
#pragma once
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

    // A copy of the last submitted frame; empty before the first.
    const RenderFrame& lastFrame() const { return last_; }
    int submittedFrames() const { return submitted_; }

private:
    PixelSize size_;
    RenderFrame last_;
    int submitted_ = 0;
    bool warnedPixels_ = false;
};

}  // namespace engine
