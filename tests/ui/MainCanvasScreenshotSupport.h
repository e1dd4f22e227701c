#pragma once
// The shipped main canvas rendered offscreen at 1280 x 720 through the
// screenshot path: a fixture that opens one offscreen window for its suite,
// loads the canvas with a hero after a level load, writes each capture to
// build/screenshots (or $SKYCASTER_SCREENSHOT_DIR) and reads the frame back,
// with checks that a label draws text inside its rectangle. Skipped, with
// the reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/ui/MainCanvasTestSupport.h"

namespace sky::test {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

struct Frame {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    Color At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    }
};

inline float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class MainCanvasScreenshots : public MainCanvasTest {
protected:
    static void SetUpTestSuite() {
        // Opening the window sets the process-wide screen size; the suite puts it back.
        screenBefore_ = {Screen::width(), Screen::height()};
        window_ = OpenOffscreenWindow(kWidth, kHeight, skipReason_);
    }
    static void TearDownTestSuite() {
        window_.reset();
        Screen::SetSize(screenBefore_.first, screenBefore_.second);
    }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipReason_;
        MainCanvasTest::SetUp();
        Screen::SetSize(kWidth, kHeight);
        world->System<UISystem>().SetScreenSizeOverride(kWidth, kHeight);
        ASSERT_TRUE(world->System<RenderSystem>().AttachWindow(window_));
        world->System<RenderSystem>().SetAutoPresent(false);
        LoadScene();
    }
    // The scene under the capture: the canvas with a hero after a level load.
    virtual void LoadScene() { LoadCanvasAfterALevelLoad(Vector3(0, 1, 2)); }
    void TearDown() override {
        if (!window_) return;
        MainCanvasTest::TearDown();
        Screen::SetSize(screenBefore_.first, screenBefore_.second);
    }

    // Writes the PNG and reads the same frame back.
    Frame Capture(const std::string& name) {
        Step();
        std::filesystem::create_directories(ScreenshotDir());
        const std::filesystem::path file = ScreenshotDir() / (name + ".png");
        EXPECT_TRUE(world->System<RenderSystem>().CaptureScreenshot(file.string())) << file;
        Frame f;
        EXPECT_TRUE(world->System<RenderSystem>().ReadFrame(f.rgba, f.w, f.h));
        EXPECT_EQ(f.w, kWidth);
        EXPECT_EQ(f.h, kHeight);
        return f;
    }

    // Pixels of a label's rectangle close to its text colour: some, not all.
    void ExpectTextDrawn(const Frame& f, const std::string& path) {
        const GameObject& go = Find(path);
        const Text* label = go.GetComponent<Text>();
        ASSERT_NE(label, nullptr) << path;
        ASSERT_FALSE(label->text().empty()) << path;
        Vector3 corners[4];
        AsRectTransform(go.transform())->GetWorldCorners(corners);
        int inside = 0, near = 0;
        for (int y = std::max(0, static_cast<int>(corners[0].y)); y < std::min(f.h, static_cast<int>(corners[2].y)); ++y)
            for (int x = std::max(0, static_cast<int>(corners[0].x)); x < std::min(f.w, static_cast<int>(corners[2].x)); ++x) {
                ++inside;
                if (Distance(f.At(x, y), label->color()) < 0.25f) ++near;
            }
        EXPECT_GT(inside, 0) << path << " is off screen";
        EXPECT_GE(near, 12) << path << " \"" << label->text() << "\" draws no text pixels";
        EXPECT_LT(near, inside * 9 / 10) << path << " is one colour";
    }

    // The object's rectangle on screen, in pixels from the bottom-left.
    Rect ScreenRect(const std::string& path) {
        Vector3 c[4];
        AsRectTransform(Find(path).transform())->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // Pixels of a screen rectangle within `tolerance` of a colour.
    static int CountNear(const Frame& f, const Rect& r, const Color& color, float tolerance = 0.25f) {
        int near = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin())); y < std::min(f.h, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin())); x < std::min(f.w, static_cast<int>(r.xMax())); ++x)
                if (Distance(f.At(x, y), color) < tolerance) ++near;
        return near;
    }

    static inline std::shared_ptr<Window> window_;
    static inline std::string skipReason_;
    static inline std::pair<int, int> screenBefore_;
};

}  // namespace sky::test
