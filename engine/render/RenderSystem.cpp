/*
 * Builds a frame from the registered cameras and renderers and passes it to the backend. Build
 * makes one pass per camera, in depth order, and all passes share one vertex list and one index
 * list. OnRender submits the frame, or keeps it for ReadScreenPixels to submit on demand, and
 * OnEndOfFrame presents what OnRender submitted. Frame, passes and items are reused from frame to
 * frame to save allocations, so whatever is left over has to be overwritten or trimmed. Cameras
 * and renderers are held as plain pointers and must be removed before they are destroyed.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/PixelPrefetch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gles3/Gles3Backend.h"
#include "engine/render/headless/HeadlessBackend.h"

namespace engine {
namespace {

// The window has to exist before the render system is constructed: the choice is made there, not
// per frame.
std::unique_ptr<RenderBackend> DefaultBackend() {
    if (Window* w = Window::current()) return std::make_unique<Gles3Backend>(*w);
    return std::make_unique<HeadlessBackend>();
}

// Touching edges count: a line lying exactly on the border of the view is still seen.
bool Touches(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// Rounds the edges, not the size, so neighbouring viewports meet without a gap or overlap: a width
// of 201 split at 100.5 gives 0 to 101 and 101 to 201, 101 and 100 pixels wide.
PixelRect Pixels(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Writes two triangles per square, with indices counted from the start of the shared vertex list.
// Quads use 4 vertices each: first 8, count 4 gives 8, 9, 10, 8, 10, 11. A strip steps by one
// pair, so 6 vertices make 2 squares, 12 indices. An incomplete tail adds nothing, nor does any
// other topology.
void AppendIndices(std::vector<uint32_t>& indices, Topology topology, uint32_t first,
                   uint32_t count) {
    if (topology == Topology::Quads) {
        for (uint32_t q = first; q + 3 < first + count; q += 4)
            indices.insert(indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    } else if (topology == Topology::Strip) {
        // Point i has the pair (left 2i, right 2i + 1).
        for (uint32_t v = first; v + 3 < first + count; v += 2)
            indices.insert(indices.end(), {v, v + 1, v + 3, v, v + 3, v + 2});
    }
}

}  // namespace

RenderSystem::RenderSystem() : backend_(DefaultBackend()) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = DefaultBackend();
}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::current() {
    return Runtime::current().GetOrAddSystem<RenderSystem>();
}

// Unlike current(), creates nothing: null when there is no runtime or it has no render system yet.
RenderSystem* RenderSystem::find() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}

HeadlessBackend* RenderSystem::headless() const {
    return dynamic_cast<HeadlessBackend*>(backend_.get());
}

void RenderSystem::Add(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}

void RenderSystem::Remove(Camera* camera) {
    std::erase(cameras_, camera);
}

// The index stored in the renderer makes both the duplicate check and removal constant time; -1
// means not registered.
void RenderSystem::Add(Renderer* renderer) {
    if (renderer->registryIndex_ >= 0) return;
    renderer->registryIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(renderer);
}

// Moves the last renderer into the gap: removing A from A, B, C leaves C, B. The list's order may
// change because BuildPass sorts what it draws.
void RenderSystem::Remove(Renderer* renderer) {
    int i = renderer->registryIndex_;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[i] != renderer) return;
    renderers_[i] = renderers_.back();
    renderers_[i]->registryIndex_ = i;
    renderers_.pop_back();
    // Has to come last: when the removed renderer was itself the last one, the lines above have
    // just written its index again.
    renderer->registryIndex_ = -1;
}

std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> out;
    SortCamerasInto(out);
    return out;
}

void RenderSystem::SortCamerasInto(std::vector<Camera*>& out) const {
    out.assign(cameras_.begin(), cameras_.end());
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // Equal depths fall back to the instance id, since std::sort alone does not keep the order
        // of ties.
        return a->instanceId() < b->instanceId();
    });
}

void RenderSystem::OnRender() {
    Build();
    if (drawOnlyWhenRead_) {
        frameUnsubmitted_ = true;
    } else {
        backend_->Submit(frame_);
        submittedThisFrame_ = true;
    }
    // One page made ahead a frame goes to the backend, so that the prefetch's budget frees
    // in any order of play; a GPU upload of a large page is a few milliseconds.
    if (TexturePtr page = PixelPrefetch::NextMade()) backend_->Upload(page);
}

void RenderSystem::OnEndOfFrame() {
    // Shown only now, so screenshots taken by end-of-frame routines read a fresh frame.
    if (!submittedThisFrame_) return;
    submittedThisFrame_ = false;
    backend_->Present();
}

// Replaces a frame that was kept for reading, so nothing is left to submit later. It does not ask
// for a Present.
void RenderSystem::RenderNow() {
    Build();
    backend_->Submit(frame_);
    frameUnsubmitted_ = false;
}

std::optional<Image> RenderSystem::ReadScreenPixels() {
    // The kept frame holds its textures and materials, so it draws as it was built.
    if (frameUnsubmitted_) {
        backend_->Submit(frame_);
        // Cleared so that a second read of the same frame does not draw it again.
        frameUnsubmitted_ = false;
    }
    return backend_->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::optional<Image> image = ReadScreenPixels();
    if (!image) return false;
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    image->SavePng(path);
    return true;
}

void RenderSystem::Build() {
    // A new number makes the geometry cached in each renderer stale; it must change whenever the
    // vertex list is cleared, as the cached offsets point into that list.
    ++frameNumber_;
    frame_.vertices.clear();
    frame_.indices.clear();
    frame_.target = backend_->targetSize();
    // Depths may change at any time: sorted afresh each frame, into the kept list.
    SortCamerasInto(frameCameras_);
    size_t passCount = 0;
    for (Camera* cam : frameCameras_) {
        // Grows only when there are more cameras than kept passes; the resize below drops the
        // passes of cameras that are gone.
        if (passCount == frame_.passes.size()) frame_.passes.emplace_back();
        BuildPass(frame_.passes[passCount++], cam);
    }
    frame_.passes.resize(passCount);
}

// Fills a pass kept from an earlier frame: every field is written, and its lists are
// overwritten in place so that what they hold keeps its memory too.
void RenderSystem::BuildPass(CameraPass& pass, Camera* cam) {
    // Builds a renderer's geometry the first time a camera needs it in this frame; later passes
    // reuse the same vertices. BuildGeometry appends, so the range is the growth of the list: from
    // 120 to 124 gives first vertex 120, count 4.
    auto geometryOf = [&](Renderer* r) -> const RendererGeometry& {
        if (r->geometryFrame_ != frameNumber_) {
            r->geometryFrame_ = frameNumber_;
            r->firstVertex_ = static_cast<uint32_t>(frame_.vertices.size());
            r->geometry_ = r->BuildGeometry(frame_.vertices);
            r->vertexCount_ = static_cast<uint32_t>(frame_.vertices.size()) - r->firstVertex_;
        }
        return r->geometry_;
    };

    pass.camera = cam;
    pass.viewport = Pixels(cam->pixelRect());
    pass.viewProjection = Matrix4{};
    pass.clearColor.reset();
    if (cam->clearFlags == CameraClearFlags::SolidColor) pass.clearColor = cam->backgroundColor;
    pass.globals = Shader::globals();
    // Comes after the globals are assigned, which would otherwise overwrite the 0.
    if (!cam->honoursInvert) pass.globals.SetFloat(ShaderNames::kInvert, 0);
    pass.batches.clear();
    size_t itemCount = 0;
    // A viewport rounded to nothing keeps its pass, with no items or batches.
    if (pass.viewport.width > 0 && pass.viewport.height > 0) {
        const Matrix4 worldToCamera = cam->worldToCameraMatrix();
        pass.viewProjection = cam->projectionMatrix() * worldToCamera;
        const Rect view = cam->visibleWorldRect();

        candidates_.clear();
        for (Renderer* r : renderers_) {
            // Tested before the geometry, so a renderer on a layer no camera sees builds none this
            // frame.
            if (!cam->Sees(r->gameObject()->layer)) continue;
            const RendererGeometry& g = geometryOf(r);
            if (g.topology == Topology::None || !Touches(g.worldBounds, view)) continue;
            Vec2 c = g.worldBounds.center();
            // Depth along the camera's view, from the centre of the bounds: it decides both the
            // clipping, limits included, and the last part of the sort key.
            float depth = worldToCamera.MultiplyPoint({c.x, c.y, g.depthZ}).z;
            if (depth < cam->nearClipPlane || depth > cam->farClipPlane) continue;
            TexturePtr tex = r->drawnTexture();
            candidates_.push_back({r,
                                   {r->sortingLayerIndex(), r->sortingOrder, depth},
                                   &r->sharedMaterial(),
                                   tex ? tex.get() : Texture::White().get()});
        }
        // Ties in the sort key are grouped by material and texture, so equal keys batch;
        // creation order last keeps every frame's order the same.
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) {
                      // Neither key drawing before the other means they tie, and only then may
                      // material and texture decide.
                      if (SortKey::DrawsBefore(a.key, b.key)) return true;
                      if (SortKey::DrawsBefore(b.key, a.key)) return false;
                      if (a.material != b.material) return a.material->uid() < b.material->uid();
                      if (a.texture != b.texture) return a.texture->uid() < b.texture->uid();
                      return a.renderer->instanceId() < b.renderer->instanceId();
                  });

        if (pass.items.capacity() < candidates_.size()) pass.items.reserve(candidates_.size());
        for (const Candidate& cd : candidates_) {
            Renderer* r = cd.renderer;
            // Items left from an earlier frame are overwritten first; the list grows only past
            // them, before the reference below is taken.
            if (itemCount == pass.items.size()) pass.items.emplace_back();
            uint32_t index = static_cast<uint32_t>(itemCount++);
            DrawItem& item = pass.items[index];
            item.kind = r->drawKind();
            item.renderer = r;
            item.sprite = r->drawnSprite();
            item.world = r->transform()->localToWorldMatrix();
            item.color = r->tint();
            item.key = cd.key;
            item.texture = r->drawnTexture();
            if (!item.texture) item.texture = Texture::White();
            item.material = r->material ? r->material : Material::Default();
            item.parameters = r->propertyBlock();
            item.firstVertex = r->firstVertex_;
            item.vertexCount = r->vertexCount_;
            // Indices are written again for each pass, though vertices are shared: each camera has
            // its own order, and a batch needs its indices in one unbroken run.
            item.firstIndex = static_cast<uint32_t>(frame_.indices.size());
            AppendIndices(frame_.indices, r->geometry_.topology, r->firstVertex_, r->vertexCount_);
            item.indexCount = static_cast<uint32_t>(frame_.indices.size()) - item.firstIndex;
            item.elementCount = r->elementCount(r->geometry_, r->vertexCount_);

            if (!pass.batches.empty()) {
                // Only the latest batch can take the item, as joining an earlier one would change
                // the drawing order: textures A, A, B, A with all else equal make three batches,
                // of 2, 1 and 1 items. Comparing with the batch's first item is enough, since the
                // others matched it.
                const DrawItem& prev = pass.items[pass.batches.back().firstItem];
                if (prev.texture == item.texture && prev.material == item.material &&
                    prev.parameters == item.parameters) {
                    pass.batches.back().itemCount++;
                    pass.batches.back().indexCount += item.indexCount;
                    continue;
                }
            }
            pass.batches.push_back({index, 1, item.firstIndex, item.indexCount});
        }
    }
    // Drops items beyond this frame's count, and with them their hold on textures and materials;
    // the list keeps its capacity.
    pass.items.erase(pass.items.begin() + static_cast<std::ptrdiff_t>(itemCount), pass.items.end());
}

}  // namespace engine
