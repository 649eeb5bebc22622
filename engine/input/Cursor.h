// The mouse cursor's picture: an RGBA image with a click point, drawn by the system
// (hardware) or by the game on top of its frame (software). Platforms without cursors —
// touch devices, SDL's offscreen driver — log one warning and go on without.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Vector.h"

namespace engine {

// Values as the cursor data stores them.
enum class CursorMode { Auto = 0, ForceSoftware = 1 };

struct CursorImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, 4 bytes a pixel, rows from the top.
    std::vector<uint8_t> rgba;
    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == std::size_t(width) * height * 4;
    }
};

// What a platform does with the hardware cursor. The SDL source installs one.
class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    // Names the platform in warnings ("SDL offscreen").
    virtual std::string platformName() const = 0;
    // False when the platform cannot show this picture.
    virtual bool SetImage(const CursorImage& image, Vec2 hotspot) = 0;
    // The system's own arrow.
    virtual void SetDefault() = 0;
    // Hidden while the game draws a software cursor.
    virtual void ShowSystemCursor(bool show) = 0;
};

class Cursor {
public:
    explicit Cursor(std::unique_ptr<CursorBackend> backend = nullptr);
    ~Cursor();
    void SetBackend(std::unique_ptr<CursorBackend> backend);

    // Shows `image` (the system's arrow when null) with its click point `hotspot`, in
    // pixels from the image's top-left corner. In ForceSoftware mode the system cursor
    // hides and the renderer draws softwareImage() at the mouse position instead.
    // Throws engine::Error for an image whose pixels do not match its size.
    void Set(std::shared_ptr<const CursorImage> image, Vec2 hotspot, CursorMode mode);

    // What the renderer must draw at the mouse position, top-left at position − hotspot
    // (y down in the image); null when the system draws the cursor.
    const CursorImage* softwareImage() const { return software_ ? image_.get() : nullptr; }
    Vec2 hotspot() const { return hotspot_; }
    const CursorImage* image() const { return image_.get(); }
    CursorMode mode() const { return mode_; }

private:
    void WarnOnce(const std::string& what);

    std::unique_ptr<CursorBackend> backend_;
    std::shared_ptr<const CursorImage> image_;
    Vec2 hotspot_;
    CursorMode mode_ = CursorMode::Auto;
    bool software_ = false;
    bool warned_ = false;
};

}  // namespace engine
