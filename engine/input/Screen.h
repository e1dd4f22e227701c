#pragma once
// Size of the game's screen (the window's drawable area) in pixels. The
// window sets it when it opens and on every resize; headless runs keep the
// default 1920 x 1080. Process-wide, like the window.
namespace sky {

class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    // Sizes below 1 are raised to 1.
    static void SetSize(int width, int height);
};

}  // namespace sky
