// The demo city's world objects rendered offscreen at 1280 x 720 from two
// viewpoints (the main street with its props, the frost gate with its
// switches and the barrels by the guard post), written to build/screenshots
// (or $SKYCASTER_SCREENSHOT_DIR). Each view must show the red of the
// barrels or hydrant and the blue of the frost crystals. Skipped, with the
// reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/world/WorldTestSupport.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CityScreenshots : public WorldTest {
protected:
    static void SetUpTestSuite() {
        window_ = OpenOffscreenWindow(kWidth, kHeight, skipReason_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipReason_;
        WorldTest::SetUp();
        LoadLayerTable();
        BootWorld();
        previousScreen_ = {Screen::width(), Screen::height()};
        Screen::SetSize(kWidth, kHeight);
        ASSERT_TRUE(world->System<RenderSystem>().AttachWindow(window_));
        world->System<RenderSystem>().SetAutoPresent(false);
        ASSERT_NE(world->System<SceneManager>().LoadScene("Hub_Scene_New", LoadSceneMode::Additive), nullptr);
        StepSeconds(1.0f);
        GameObject& eye = GameObject::Create("Eye");
        camera = &eye.AddComponent<Camera>();
        camera->depth = 100;
    }
    void TearDown() override {
        if (!window_) return;
        WorldTest::TearDown();
        Screen::SetSize(previousScreen_.first, previousScreen_.second);
    }

    // Counts pixels near `color` in a capture from `from` looking at `at`.
    int Shoot(const std::string& name, const Vector3& from, const Vector3& at, const Color& color) {
        camera->transform().SetPosition(from);
        camera->transform().LookAt(at);
        Step();
        std::filesystem::create_directories(ScreenshotDir());
        const std::filesystem::path file = ScreenshotDir() / (name + ".png");
        EXPECT_TRUE(world->System<RenderSystem>().CaptureScreenshot(file.string())) << file;
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(world->System<RenderSystem>().ReadFrame(rgba, w, h));
        int near = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const float d = std::abs(rgba[i] / 255.0f - color.r) + std::abs(rgba[i + 1] / 255.0f - color.g) +
                            std::abs(rgba[i + 2] / 255.0f - color.b);
            if (d < 0.3f) ++near;
        }
        return near;
    }

    static std::shared_ptr<Window> window_;
    static std::string skipReason_;
    std::pair<int, int> previousScreen_;
    Camera* camera = nullptr;
};

std::shared_ptr<Window> CityScreenshots::window_;
std::string CityScreenshots::skipReason_;

TEST_F(CityScreenshots, TheMainStreetAndTheFrostGateShowTheirProps) {
    EXPECT_GT(Shoot("props-street", Vector3(0, 2.5f, -1), Vector3(0, 0.5f, -7.5f), Color(0.8f, 0.15f, 0.12f, 1)), 200)
        << "the hydrant's red";
    EXPECT_GT(Shoot("props-frost-gate", Vector3(16, 5, -4), Vector3(16, 1, -16), Color(0.3f, 0.55f, 0.85f, 1)), 100)
        << "the frost crystals";
    EXPECT_GT(Shoot("props-guard-post", Vector3(18, 5, 2), Vector3(24, 0.5f, 12), Color(0.78f, 0.16f, 0.1f, 1)), 200)
        << "the barrels";
}

}  // namespace
}  // namespace sky::test
