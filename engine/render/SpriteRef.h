// How components and assets hold a sprite: a shared, immutable Sprite, written in data
// as "atlases/<page>#<sprite>" (null or "" for none).
#pragma once
#include <memory>
#include <string>
#include "engine/data/Reflect.h"

namespace engine {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

template <>
struct FieldTraits<SpriteRef> {
    static std::string Name();
    // Loads the atlas page on first use; a missing page or sprite is recorded as an error
    // of the field being read.
    static void Read(SpriteRef& v, const Json& j, LoadContext& ctx);
    static void Copy(const SpriteRef& src, SpriteRef& dst, CopyContext&) { dst = src; }
    static Json Write(const SpriteRef& v);
};

}  // namespace engine
