// The GPU backend: draws frames with OpenGL ES 3.0 into a Window's context. Textures are
// uploaded (premultiplied) the first time they are drawn and again when they change;
// programs are compiled on first use. Vertices and indices stream each frame.
#pragma once
#include <memory>
#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

class Gles3Backend final : public RenderBackend {
public:
    // The window's context must be current; the backend must go before the window.
    explicit Gles3Backend(Window& window);
    ~Gles3Backend() override;

    std::string name() const override { return "GLES3"; }
    PixelSize targetSize() const override;
    void Submit(const RenderFrame& frame) override;
    void Present() override;
    // Reads the back buffer; after Present it draws the kept frame again first, so the
    // picture is the last frame's at any time until the next one is built.
    std::optional<Image> ReadPixels() override;
    void Finish() override;
    void Upload(const TexturePtr& texture) override;

    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": for logs and benchmark reports.
    std::string deviceDescription() const;

private:
    struct State;
    void Draw(const RenderFrame& frame);

    Window& window_;
    std::unique_ptr<State> state_;
    const RenderFrame* last_ = nullptr;
    static constexpr int kFlushEveryPresents = 10;
    uint64_t presents_ = 0;
    bool presented_ = false;
};

}  // namespace engine
