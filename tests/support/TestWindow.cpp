/*
 * Holds one window in a function-local static, from Open until Close, independent of any test
 * object.
 */
#include "support/TestWindow.h"

#include <memory>
#include "engine/platform/Window.h"

namespace testsupport::TestWindow {
namespace {
std::unique_ptr<engine::Window>& Current() {
    static std::unique_ptr<engine::Window> window;
    return window;
}
}  // namespace

void Open(int width, int height) {
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    // A second Open builds its window before the earlier one is destroyed.
    Current() = std::make_unique<engine::Window>(settings);
}

void Close() { Current().reset(); }

}  // namespace testsupport::TestWindow
