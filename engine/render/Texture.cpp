/*
 * Holds a texture's pixels and moves them between absent, being made and present under one mutex.
 * A caller of image() waits for a thread that is already making them, makes them itself when they
 * are absent, and loops until they are present. Pixels made ahead carry a mark, and whoever first
 * uses, drops or replaces them reports their bytes to PixelPrefetch, so they are reported once.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include "engine/core/Error.h"
#include "engine/render/PixelPrefetch.h"

namespace engine {
namespace {
// Atomic, so textures created on different threads still get different uids.
std::atomic<uint64_t> gNextTextureUid{1};
}

Texture::Texture(std::string name, Image image, TextureFilter filter, TextureWrap wrap)
    : name_(std::move(name)),
      width_(image.width()),
      height_(image.height()),
      pixels_(Pixels::Present),
      image_(std::move(image)),
      filter_(filter),
      wrap_(wrap),
      uid_(gNextTextureUid++) {}

Texture::Texture(std::string name, int width, int height, PixelSource source, TextureFilter filter,
                 TextureWrap wrap)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      source_(std::move(source)),
      filter_(filter),
      wrap_(wrap),
      uid_(gNextTextureUid++) {}

Texture::~Texture() {
    // Pixels made ahead that nobody took still count against the prefetch's budget.
    if (madeAhead_) PixelPrefetch::Taken(byteSize());
}

bool Texture::MakePixels(bool ahead) const {
    std::unique_lock lock(mutex_);
    if (pixels_ != Pixels::Absent) return false;
    // Made before and released by a backend that has them: made again only when asked.
    if (ahead && everMade_) return false;
    // The Making state claims the job, so the lock can be dropped while the source runs; other
    // callers see the state and wait on made_.
    pixels_ = Pixels::Making;
    lock.unlock();
    Image made;
    try {
        made = source_();
        if (made.width() != width_ || made.height() != height_)
            throw Error("texture '" + name_ + "' was " + std::to_string(width_) + "x" +
                        std::to_string(height_) + " pixels but its file now has " +
                        std::to_string(made.width()) + "x" + std::to_string(made.height()));
    } catch (...) {
        lock.lock();
        // Without this reset and the wake-up, threads waiting in image() would sleep forever;
        // instead they find the pixels absent and try for themselves.
        pixels_ = Pixels::Absent;
        made_.notify_all();
        throw;
    }
    lock.lock();
    image_ = std::move(made);
    pixels_ = Pixels::Present;
    everMade_ = true;
    madeAhead_ = ahead;
    made_.notify_all();
    return true;
}

const Image& Texture::image() const {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            made_.wait(lock, [this] { return pixels_ != Pixels::Making; });
            if (pixels_ == Pixels::Present) {
                if (madeAhead_) {
                    madeAhead_ = false;
                    // Unlocked first, so the texture's mutex is not held during the call into
                    // PixelPrefetch.
                    lock.unlock();
                    PixelPrefetch::Taken(byteSize());
                }
                return image_;
            }
        }
        // Absent: made here, unless a prefetch thread started in the meantime (then wait).
        MakePixels(false);
    }
}

bool Texture::madeOnce() const {
    std::lock_guard lock(mutex_);
    return everMade_;
}

bool Texture::pixelsInMemory() const {
    std::lock_guard lock(mutex_);
    return pixels_ == Pixels::Present;
}

void Texture::ReleasePixels() {
    if (!source_) return;
    std::unique_lock lock(mutex_);
    if (pixels_ != Pixels::Present) return;
    const bool ahead = madeAhead_;
    madeAhead_ = false;
    pixels_ = Pixels::Absent;
    // Moving the pixels into a local lets their memory be freed at the end of the function, after
    // the lock is dropped.
    Image gone = std::move(image_);
    image_ = Image();
    lock.unlock();
    if (ahead) PixelPrefetch::Taken(byteSize());
}

void Texture::SetImage(Image image) {
    std::unique_lock lock(mutex_);
    // A prefetch making the old pixels finishes first; they are replaced at once.
    made_.wait(lock, [this] { return pixels_ != Pixels::Making; });
    // Measured before the size changes below, because the budget was charged for the old pixels: a
    // 64x64 page counts 64 * 64 * 4 = 16384 bytes.
    const size_t aheadBytes = madeAhead_ ? byteSize() : 0;
    madeAhead_ = false;
    // With no source left, ReleasePixels does nothing from now on, so the new pixels cannot be
    // lost.
    source_ = nullptr;
    width_ = image.width();
    height_ = image.height();
    image_ = std::move(image);
    pixels_ = Pixels::Present;
    ++version_;
    lock.unlock();
    if (aheadBytes) PixelPrefetch::Taken(aheadBytes);
}

void Texture::SetSampling(TextureFilter filter, TextureWrap wrap) {
    // Setting the same values again must not bump the version, since that would make backends
    // upload again.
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
