// Draws the frame: every enabled camera by depth, each showing its renderers sorted by
// sorting layer, order in layer and depth, merged into batches by texture page and
// material. Draws through the GLES3 backend when a Window is open, else headless.
// Screenshots read the picture of the last frame.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Renderer;
class HeadlessBackend;

class RenderSystem final : public System {
public:
    // GLES3 on the open Window, or headless when there is none.
    RenderSystem();
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // The running engine's render system, made on first use.
    static RenderSystem& current();
    // Null when the running engine has none (or no engine runs).
    static RenderSystem* find();

    RenderBackend& backend() { return *backend_; }
    // The headless backend, or null when drawing on a GPU.
    HeadlessBackend* headless() const;
    // The size cameras map their viewports onto: the window's drawable pixels.
    PixelSize targetSize() const { return backend_->targetSize(); }

    // Phase 6 of the frame: build and submit. Phase 7: show it.
    void OnRender() override;
    void OnEndOfFrame() override;
    // Builds and submits a frame now, outside the frame loop (tools, tests).
    void RenderNow();
    // What was submitted last (kept until the next frame is built).
    const RenderFrame& lastFrame() const { return frame_; }

    // Every frame is still built, but handed to the backend only when its picture is read:
    // for tests that step thousands of frames through a software GL and look at a few.
    void SetDrawOnlyWhenRead(bool on) { drawOnlyWhenRead_ = on; }

    // The last frame's picture, rows from the top, straight alpha; empty (with one
    // warning) on the headless backend.
    std::optional<Image> ReadScreenPixels();
    // Writes the last frame's picture as a PNG. False when the backend has no pixels;
    // throws engine::Error when the file cannot be written.
    bool SaveScreenshot(const std::string& path);

    // Cameras and renderers announce themselves while they are enabled.
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    // Enabled cameras, by depth, then by creation.
    std::vector<Camera*> SortedCameras() const;
    // Enabled cameras in no particular order (no copy made).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

private:
    // A renderer one camera sees, before sorting.
    struct Candidate {
        Renderer* renderer;
        SortKey key;
        const Material* material;
        const Texture* texture;
    };
    void Build();
    void SortCamerasInto(std::vector<Camera*>& out) const;
    void BuildPass(CameraPass& pass, Camera* cam);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    // The frame and the buffers it is built with are kept from frame to frame (passes and
    // their lists included), so a frame allocates only when it draws more than the last.
    RenderFrame frame_;
    std::vector<Camera*> frameCameras_;
    std::vector<Candidate> candidates_;
    uint64_t frameNumber_ = 0;
    bool submittedThisFrame_ = false;
    bool drawOnlyWhenRead_ = false;
    bool frameUnsubmitted_ = false;  // built while drawing only when read, not yet drawn
};

}  // namespace engine
