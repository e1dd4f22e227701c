/*
 * Checks that opening a visible window with no display configured returns null and a readable
 * message. A scope guard clears the environment variables first and restores them when the test
 * ends, so later tests see the old values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/Window.h"

namespace sky {
namespace {

// Unsets an environment variable for the scope of a test.
class EnvUnset {
public:
    explicit EnvUnset(const char* name) : name_(name) {
        // Copied before unsetenv, which may invalidate the pointer from getenv.
        if (const char* v = std::getenv(name)) old_ = v;
        unsetenv(name);
    }
    ~EnvUnset() {
        if (old_) setenv(name_, old_->c_str(), 1);
    }
    EnvUnset(const EnvUnset&) = delete;
    EnvUnset& operator=(const EnvUnset&) = delete;

private:
    // Not copied, so the string must outlive the guard; literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowTest, AVisibleWindowWithoutADisplayFailsWithAMessage) {
    EnvUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    EXPECT_FALSE(Window::DisplayAvailable());
    std::string error;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    EXPECT_EQ(Window::Open(o, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky
