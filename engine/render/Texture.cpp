#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextTextureUid{1};
}

Texture::Texture(std::string name, Image image, TextureFilter filter, TextureWrap wrap)
    : name_(std::move(name)),
      image_(std::move(image)),
      filter_(filter),
      wrap_(wrap),
      uid_(gNextTextureUid++) {}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::SetSampling(TextureFilter filter, TextureWrap wrap) {
    if (filter == filter_ && wrap == wrap_) return;
    filter_ = filter;
    wrap_ = wrap;
    ++version_;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto white =
        std::make_shared<Texture>("white", Image(1, 1, Color32{255, 255, 255, 255}),
                                  TextureFilter::Point, TextureWrap::Repeat);
    return white;
}

}  // namespace engine
