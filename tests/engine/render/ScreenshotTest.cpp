// Offscreen rendering through SDL's offscreen video driver (EGL on Mesa
// llvmpipe). Skipped, with the reason, where no GL 3.3 context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace sky {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Pixel {
    int r, g, b, a;
};

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        std::string error;
        window_ = std::shared_ptr<Window>(Window::Open(o, error).release());
        if (!window_) skipReason_ = "no offscreen OpenGL 3.3 context: " + error;
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipReason_;
        world_ = std::make_unique<World>();
        ASSERT_TRUE(rs().AttachWindow(window_)) << "the GL backend did not start on the offscreen context";
        rs().SetAutoPresent(false);
    }
    void TearDown() override { world_.reset(); }

    RenderSystem& rs() { return world_->System<RenderSystem>(); }

    Camera& MakeCamera(const Color& clear) {
        GameObject& go = GameObject::Create("Camera");
        go.SetTag("MainCamera");
        auto& cam = go.AddComponent<Camera>();
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = clear;
        return cam;
    }
    void MakeSun() {
        GameObject& go = GameObject::Create("Sun");
        go.transform().SetRotation(Quaternion::Euler(0, 0, 0));  // shines along +Z, straight at the cube's front face
        go.AddComponent<Light>().type = LightType::Directional;
    }
    GameObject& MakeCube(const Vector3& at, const std::shared_ptr<Material>& m) {
        GameObject& go = CreatePrimitive(PrimitiveType::Cube);
        go.transform().SetPosition(at);
        go.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    void Capture() {
        world_->Step();
        ASSERT_TRUE(rs().ReadFrame(pixels_, w_, h_));
        ASSERT_EQ(w_, kWidth);
        ASSERT_EQ(h_, kHeight);
    }
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    static std::shared_ptr<Window> window_;
    static std::string skipReason_;
    std::unique_ptr<World> world_;
    std::vector<unsigned char> pixels_;
    int w_ = 0, h_ = 0;
};

std::shared_ptr<Window> ScreenshotTest::window_;
std::string ScreenshotTest::skipReason_;

TEST_F(ScreenshotTest, LitRedCubeIsRedAtTheCentreAndTheCornersShowTheClearColour) {
    MakeCamera(Color(0.0f, 0.0f, 1.0f));
    MakeSun();
    auto red = Material::Create("Lit");
    red->SetColor(Color::red());
    MakeCube({0, 0, 3}, red);
    Capture();
    const Pixel c = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}}) {
        const Pixel p = At(x, y);
        EXPECT_EQ(p.r, 0) << x << "," << y;
        EXPECT_EQ(p.g, 0) << x << "," << y;
        EXPECT_EQ(p.b, 255) << x << "," << y;
    }
}

}  // namespace
}  // namespace sky
