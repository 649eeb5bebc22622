#include "CableMoves.h"

#include <algorithm>
#include "game/props/Plug.h"

namespace autoplay {

engine::Vec2 GripOf(game::Plug* plug) {
    return plug->transform()->TransformPoint({0.41f, 0, 0}).xy();
}

bool PlugInto(Player& p, game::Plug* plug, game::Plug* socket) {
    // Let go higher on each try: a plug let go too low can stand on the socket's rim.
    for (float above : {0.35f, 0.9f, 0.6f}) {
        if (p.Left()) return false;
        const bool wasHere = plug->plugged.get() == socket;
        const engine::Vec2 from = GripOf(plug);
        const engine::Vec2 s = socket->transform()->position().xy();
        const float high = std::max(from.y, s.y) + (wasHere ? 2.95f : 1.75f);
        const float toward = s.x >= from.x ? 1.0f : -1.0f;
        std::vector<engine::Vec2> path{from};
        if (wasHere)  // out, a little aside and back, then down into it again
            path.insert(path.end(), {{s.x, high}, {s.x - 0.8f, high}, {s.x, high}});
        else
            path.insert(path.end(), {{from.x + 0.7f * toward, high}, {s.x, high}});
        path.push_back({s.x, s.y + above});
        p.Drag(path, 4.5f, 0.5f);
        if (p.WaitFor([&] { return plug->plugged.get() == socket; }, 1.0f)) return true;
    }
    return plug->plugged.get() == socket;
}

bool PullOut(Player& p, game::Plug* plug, engine::Vec2 at) {
    for (int attempt = 0; attempt < 3 && plug->plugged.get() && !p.Left(); ++attempt) {
        const engine::Vec2 from = GripOf(plug);
        const float high = std::max(from.y, at.y) + 1.5f;
        p.Drag({from, {from.x, high}, {at.x, at.y + 1}, at}, 4, 0.2f);
        p.Wait(0.5f);
    }
    return !plug->plugged.get();
}

}  // namespace autoplay
