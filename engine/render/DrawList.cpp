/*
 * Small queries on a frame, with totals summed afresh over the camera passes on each call, and the
 * reset that empties it for reuse.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Shader.h"

namespace engine {

const char* DrawKindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Sprite:
            return "sprite";
        case DrawKind::Line:
            return "line";
        case DrawKind::Particles:
            return "particles";
        case DrawKind::Custom:
            return "custom";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool CameraPass::inverted() const {
    return globals.GetFloat(ShaderNames::kInvert) != 0;
}

int RenderFrame::drawCalls() const {
    int n = 0;
    for (const CameraPass& p : passes) n += static_cast<int>(p.batches.size());
    return n;
}

int RenderFrame::itemCount() const {
    int n = 0;
    for (const CameraPass& p : passes) n += static_cast<int>(p.items.size());
    return n;
}

void RenderFrame::Clear() {
    // The big arrays keep their capacity: the next frame has about as much to draw.
    vertices.clear();
    indices.clear();
    // Destroys the passes with their items and batches, and so drops the textures and materials
    // those items held. `target` keeps its value.
    passes.clear();
}

}  // namespace engine
