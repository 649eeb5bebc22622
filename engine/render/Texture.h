// A picture the GPU samples: an atlas page, a line's texture, a particle's dot. It keeps its
// pixels in memory so that any backend (a new window, the headless one) can upload it when
// it first draws with it; changing the pixels bumps the version and the backend uploads
// again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Linear, Point };
// Atlas pages clamp (neighbours must not bleed in); line textures repeat along the line.
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    Texture(std::string name, Image image, TextureFilter filter = TextureFilter::Linear,
            TextureWrap wrap = TextureWrap::Clamp);

    // The file it came from (or a made-up name): for messages and draw lists.
    const std::string& name() const { return name_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }

    void SetImage(Image image);
    void SetSampling(TextureFilter filter, TextureWrap wrap);
    // Unique over the run, never reused: backends key their GPU copies by it.
    uint64_t uid() const { return uid_; }
    // Bumped by every change of pixels or sampling.
    uint32_t version() const { return version_; }

    // One opaque white pixel: what renderers without a texture sample.
    static const std::shared_ptr<Texture>& White();

private:
    std::string name_;
    Image image_;
    TextureFilter filter_;
    TextureWrap wrap_;
    uint64_t uid_;
    uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
