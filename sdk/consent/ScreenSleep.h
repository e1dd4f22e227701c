#pragma once
// Screen-sleep control of the device. On a desktop, never sleeping keeps
// the screen saver off while the game's window is open.
namespace sky {

class ScreenSleep {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    ScreenSleep() = delete;

    static void SetSleepTimeout(int timeout);
    static int sleepTimeout();
};

}  // namespace sky
