/*
 * Keeps the chosen cursor picture and passes it to the platform's backend when there is one. Set
 * checks the image, stores it, then updates the backend; the renderer reads the stored state
 * through softwareImage.
 */
#include "engine/input/Cursor.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

Cursor::Cursor(std::unique_ptr<CursorBackend> backend) : backend_(std::move(backend)) {}

Cursor::~Cursor() = default;

void Cursor::SetBackend(std::unique_ptr<CursorBackend> backend) {
    // The stored picture is not sent to the new backend here; that happens at the next Set.
    // Clearing the flag lets the new platform give its own warning.
    backend_ = std::move(backend);
    warned_ = false;
}

// One flag covers all messages, so after the first warning any other text is dropped until the
// backend changes.
void Cursor::WarnOnce(const std::string& what) {
    if (warned_) return;
    warned_ = true;
    Log::Warning(what);
}

void Cursor::Set(std::shared_ptr<const CursorImage> image, Vec2 hotspot, CursorMode mode) {
    // Checked before any member changes, so a throw leaves the former cursor in place. A 16x16
    // image needs 16 * 16 * 4 = 1024 bytes; in the message a negative side counts as 0 rather than
    // wrapping to a huge size.
    if (image && !image->valid()) {
        throw Error("Cursor: an image of " + std::to_string(image->width) + "x" +
                    std::to_string(image->height) + " pixels needs " +
                    std::to_string(std::size_t(std::max(image->width, 0)) *
                                   std::max(image->height, 0) * 4) +
                    " bytes of RGBA, got " + std::to_string(image->rgba.size()));
    }
    image_ = std::move(image);
    hotspot_ = hotspot;
    mode_ = mode;
    // A null image is never a software cursor, so ForceSoftware with null still shows the system's
    // arrow.
    software_ = image_ && mode == CursorMode::ForceSoftware;
    if (!backend_) {
        // The game draws software cursors itself; only a system cursor needs a platform.
        if (image_ && !software_) {
            WarnOnce(
                "Cursor: this platform (no window system) has no system cursor; "
                "cursor pictures are not shown");
        }
        return;
    }
    backend_->ShowSystemCursor(!software_);
    if (!image_ || software_) {
        backend_->SetDefault();
        return;
    }
    if (!backend_->SetImage(*image_, hotspot_)) {
        WarnOnce("Cursor: " + backend_->platformName() +
                 " cannot show cursor pictures; the system's cursor stays");
    }
}

}  // namespace engine
