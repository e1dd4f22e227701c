#include "sdk/consent/ScreenSleep.h"

#include <atomic>

#include <SDL.h>

namespace sky {
namespace {
std::atomic<int> g_timeout{ScreenSleep::SystemSetting};
}

void ScreenSleep::SetSleepTimeout(int timeout) {
    g_timeout.store(timeout);
    // Only a running video subsystem has a screen saver to switch.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (timeout == NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

int ScreenSleep::sleepTimeout() { return g_timeout.load(); }

}  // namespace sky
