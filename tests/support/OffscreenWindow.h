#pragma once
// The offscreen window screenshot suites share (SDL's offscreen video driver,
// GL 3.3), and the folder captures are written to. A suite opens one window
// in SetUpTestSuite and skips its tests with the reason when none opens.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace sky::test {

// Null, with the reason in `skipReason`, where no offscreen context exists.
inline std::shared_ptr<Window> OpenOffscreenWindow(int width, int height, std::string& skipReason) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    std::string error;
    std::shared_ptr<Window> window(Window::Open(o, error).release());
    if (!window) skipReason = "no offscreen OpenGL 3.3 context: " + error;
    return window;
}

// $SKYCASTER_SCREENSHOT_DIR, else build/screenshots in the source tree.
inline std::filesystem::path ScreenshotDir() {
    if (const char* dir = std::getenv("SKYCASTER_SCREENSHOT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(SKYCASTER_SOURCE_DIR) / "build/screenshots";
}

}  // namespace sky::test
