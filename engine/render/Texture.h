// A picture the GPU samples: an atlas page, a line's texture, a particle's dot. A texture
// made from an image keeps its pixels in memory so that any backend (a new window, the
// headless one) can upload it when it first draws with it; changing the pixels bumps the
// version and the backend uploads again.
// A texture made from a file (an atlas page) knows its size at once and makes its pixels
// only when they are first asked for, or earlier on a background thread when it is queued
// for that (PixelPrefetch.h); once a backend has uploaded them it may release them, and they
// are made again from the file if another backend asks.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Linear, Point };
// Atlas pages clamp (neighbours must not bleed in); line textures repeat along the line.
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // Makes the pixels of a texture made from a file; throws engine::Error naming the file
    // when they cannot be made. Called on the main thread or a prefetch thread.
    using PixelSource = std::function<Image()>;

    Texture(std::string name, Image image, TextureFilter filter = TextureFilter::Linear,
            TextureWrap wrap = TextureWrap::Clamp);
    // Pixels from `source`, which must give an image of width x height.
    Texture(std::string name, int width, int height, PixelSource source,
            TextureFilter filter = TextureFilter::Linear, TextureWrap wrap = TextureWrap::Clamp);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The file it came from (or a made-up name): for messages and draw lists.
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, made from the source first if they are not in memory (waiting for a
    // prefetch thread that is making them). The reference holds until the pixels are
    // released or changed. Throws engine::Error when the source cannot make them (the
    // next call tries again).
    const Image& image() const;
    // Whether image() would answer without making the pixels.
    bool pixelsInMemory() const;
    // Frees the pixels of a texture made from a file (a backend has its own copy now);
    // a texture made from an image keeps them, it has nothing to make them again from.
    void ReleasePixels();
    bool canReleasePixels() const { return static_cast<bool>(source_); }

    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }

    // The texture is made from this image from now on: it keeps these pixels.
    void SetImage(Image image);
    void SetSampling(TextureFilter filter, TextureWrap wrap);
    // Unique over the run, never reused: backends key their GPU copies by it.
    uint64_t uid() const { return uid_; }
    // Bumped by every change of pixels or sampling (not by releasing and making them again:
    // they are the same pixels).
    uint32_t version() const { return version_; }

    // One opaque white pixel: what renderers without a texture sample.
    static const std::shared_ptr<Texture>& White();

private:
    friend class PixelPrefetch;
    enum class Pixels { Absent, Making, Present };
    // Makes the pixels unless they are present or being made; true when this call made
    // them. `ahead`: made by a prefetch thread before anyone asked.
    bool MakePixels(bool ahead) const;
    bool madeOnce() const;
    size_t byteSize() const { return static_cast<size_t>(width_) * height_ * 4; }

    std::string name_;
    int width_ = 0, height_ = 0;
    PixelSource source_;
    mutable std::mutex mutex_;
    mutable std::condition_variable made_;
    mutable Pixels pixels_ = Pixels::Absent;
    mutable bool madeAhead_ = false;  // present, made by a prefetch and not yet asked for
    mutable bool everMade_ = false;
    mutable Image image_;
    TextureFilter filter_;
    TextureWrap wrap_;
    uint64_t uid_;
    uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
