// Helpers the renderers share to append world-space quads and keep the bounds of what
// they appended.
#pragma once
#include <algorithm>
#include <vector>
#include "engine/core/Matrix4.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine::geometry {

class BoundsBuilder {
public:
    void Add(Vec3 p) {
        if (empty_) {
            x0_ = x1_ = p.x;
            y0_ = y1_ = p.y;
            z0_ = z1_ = p.z;
            empty_ = false;
            return;
        }
        x0_ = std::min(x0_, p.x);
        x1_ = std::max(x1_, p.x);
        y0_ = std::min(y0_, p.y);
        y1_ = std::max(y1_, p.y);
        z0_ = std::min(z0_, p.z);
        z1_ = std::max(z1_, p.z);
    }
    bool empty() const { return empty_; }
    RendererGeometry Finish(Topology topology) const {
        if (empty_) return {};
        return {topology, Rect::MinMax(x0_, y0_, x1_, y1_), (z0_ + z1_) * 0.5f};
    }

private:
    bool empty_ = true;
    float x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0, z0_ = 0, z1_ = 0;
};

// A rectangle of local space through `world`: bottom-left, bottom-right, top-right,
// top-left. uv is (u, v, width, height) with v from the top row of the texture.
inline void AppendQuad(std::vector<Vertex>& out, BoundsBuilder& bounds, const Matrix4& world,
                       const Rect& local, const Rect& uv, Color32 color) {
    const Vec3 corners[4] = {{local.x, local.y, 0},
                             {local.xMax(), local.y, 0},
                             {local.xMax(), local.yMax(), 0},
                             {local.x, local.yMax(), 0}};
    const Vec2 uvs[4] = {
        {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}, {uv.x, uv.y}};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = world.MultiplyPoint(corners[i]);
        bounds.Add(p);
        out.push_back({p, uvs[i], color});
    }
}

}  // namespace engine::geometry
