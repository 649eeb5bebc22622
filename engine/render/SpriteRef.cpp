#include "engine/render/SpriteRef.h"

#include "engine/data/FieldTraits.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"

namespace engine {

std::string FieldTraits<SpriteRef>::Name() {
    return "a sprite (\"atlases/<page>#<sprite>\") or null";
}

void FieldTraits<SpriteRef>::Read(SpriteRef& v, const Json& j, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Fail(Name(), j);
        return;
    }
    try {
        v = RenderAssets::FindSprite(j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Error(ctx.Where() + ": " + e.what());
    }
}

Json FieldTraits<SpriteRef>::Write(const SpriteRef& v) {
    if (!v) return Json();
    // A sprite made by code has no reference that would read back: written as none.
    return v->reference().empty() ? Json() : Json(v->reference());
}

}  // namespace engine
