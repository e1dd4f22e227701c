// Offscreen rendering through SDL's offscreen video driver (EGL on Mesa
// llvmpipe). Skipped, with the reason, where no GL 3.3 context can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include <filesystem>

#include <SDL.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffectVolume.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/support/OffscreenWindow.h"

namespace sky {
namespace {

// Several tests sample fixed pixels such as (10, 60) and (150, 60) or place overlays by number, so
// a change of size means changing those too.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The channels run from 0 to 255. As ints they print as numbers in failure messages, where
// unsigned char would print as characters.
struct Pixel {
    int r, g, b, a;
};

// One window serves the whole suite, while each test gets a new World. A test builds its scene
// with the Make helpers, calls Capture to step and read back a frame, and samples it with At or
// AtWorld.
class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The window sets the process-wide screen size; the suite puts it back.
        screenBefore_ = {Screen::width(), Screen::height()};
        // When no window can be opened, window_ stays null and SetUp skips each test with the
        // reason filled in here.
        window_ = test::OpenOffscreenWindow(kWidth, kHeight, skipReason_);
    }
    static void TearDownTestSuite() {
        window_.reset();
        Screen::SetSize(screenBefore_.first, screenBefore_.second);
    }

    void SetUp() override {
        // The skip returns from SetUp at once and the test body doesn't run, so world_ stays null,
        // which TearDown's reset accepts.
        if (!window_) GTEST_SKIP() << skipReason_;
        world_ = std::make_unique<World>();
        ASSERT_TRUE(rs().AttachWindow(window_)) << "the GL backend did not start on the offscreen context";
        // The frame is read back after the step. GL leaves a back buffer undefined once it has
        // been swapped, so presenting is turned off.
        rs().SetAutoPresent(false);
    }
    // The render settings go with the world, so fog or a skybox set by one test doesn't reach the
    // next. The window stays open for it.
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
    // Shines along its forward: +Z by default, straight at a cube's front face.
    Light& MakeSun(const Vector3& euler = Vector3::zero()) {
        GameObject& go = GameObject::Create("Sun");
        go.transform().SetRotation(Quaternion::Euler(euler));
        auto& light = go.AddComponent<Light>();
        light.type = LightType::Directional;
        return light;
    }
    static std::shared_ptr<Material> Colored(const char* shader, const Color& c) {
        auto m = Material::Create(shader);
        m->SetColor(c);
        return m;
    }
    // Projects a world point to the pixel that shows it, dropping the fraction. The point must lie
    // in view, because At doesn't check its range.
    Pixel AtWorld(const Camera& cam, const Vector3& p) const {
        const Vector3 s = cam.WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The cube is 1 m wide, so its front face lies 0.5 m nearer than the given centre: a cube at z
    // = 3 shows its face at 2.5.
    GameObject& MakeCube(const Vector3& at, const std::shared_ptr<Material>& m) {
        GameObject& go = CreatePrimitive(PrimitiveType::Cube);
        go.transform().SetPosition(at);
        go.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    // Renders one frame and copies it into pixels_, replacing the one before. A failed ASSERT in
    // here leaves only this helper: the test is marked as failed but carries on with whatever
    // pixels_ holds.
    void Capture() {
        world_->Step();
        ASSERT_TRUE(rs().ReadFrame(pixels_, w_, h_));
        ASSERT_EQ(w_, kWidth);
        ASSERT_EQ(h_, kHeight);
    }
    Pixel At(int x, int y) const {
        // Row 0 is the bottom row and a pixel takes 4 bytes. The pixel (80, 60) starts at (60 *
        // 160 + 80) * 4 = 38720.
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    static std::shared_ptr<Window> window_;
    static std::string skipReason_;
    static std::pair<int, int> screenBefore_;
    std::unique_ptr<World> world_;
    std::vector<unsigned char> pixels_;
    int w_ = 0, h_ = 0;
};

std::shared_ptr<Window> ScreenshotTest::window_;
std::string ScreenshotTest::skipReason_;
std::pair<int, int> ScreenshotTest::screenBefore_;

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
    // The corners are sampled one pixel in from the edges and must match the clear colour exactly,
    // as no light or blending touches the background.
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}}) {
        const Pixel p = At(x, y);
        EXPECT_EQ(p.r, 0) << x << "," << y;
        EXPECT_EQ(p.g, 0) << x << "," << y;
        EXPECT_EQ(p.b, 255) << x << "," << y;
    }
}

TEST_F(ScreenshotTest, AFaceTurnedFromTheLightGetsOnlyAmbient) {
    MakeCamera(Color::black());
    MakeSun({0, 180, 0});  // shines towards the camera, onto the cube's back
    MakeCube({0, 0, 3}, Colored("Lit", Color::red()));
    Capture();
    const Pixel c = At(kWidth / 2, kHeight / 2);
    // Default flat ambient 0.212 of red.
    EXPECT_NEAR(c.r, 54, 4);
    // The red material multiplies the ambient light, so its green part comes out as exactly 0.
    EXPECT_EQ(c.g, 0);
}

TEST_F(ScreenshotTest, FogDarkensAFarCubeByTheFogFactorOfItsDistance) {
    Camera& cam = MakeCamera(Color::black());
    auto white = Colored("Unlit", Color::white());
    MakeCube({-1.2f, 0, 4}, white);
    GameObject& far = MakeCube({10, 0, 30}, white);
    // At 6 m wide the cube's front face lies at z = 30 - 3 = 27, the depth sampled below.
    far.transform().SetLocalScale({6, 6, 6});
    Capture();
    EXPECT_EQ(AtWorld(cam, {10, 0, 27}).r, 255);  // no fog yet

    // This refers to the live settings, so the next Capture draws with the values set here.
    RenderSettings& fog = rs().settings();
    fog.fog = true;
    fog.fogColor = Color::black();
    fog.fogMode = FogMode::ExponentialSquared;
    fog.fogDensity = 0.05f;
    Capture();
    const Pixel nearPx = AtWorld(cam, {-1.2f, 0, 3.5f});
    const Pixel farPx = AtWorld(cam, {10, 0, 27});
    EXPECT_GT(nearPx.r, 220);
    // The face point is sqrt(10^2 + 27^2) = 28.8 m away. That gives exp(-(0.05 * 28.8)^2), about
    // 0.126, so white drops to about 32. The near face at 3.7 m keeps about 246.
    EXPECT_LT(farPx.r, 60);
    // The same formula as RenderSettings::FogFactor, at the face's distance.
    EXPECT_NEAR(farPx.r, 255.0f * fog.FogFactor(Vector3(10, 0, 27).magnitude()), 8.0f);
}

TEST_F(ScreenshotTest, TransparentQuadsBlendBackToFrontWhateverTheirCreationOrder) {
    MakeCamera(Color::blue());
    // The near quad is created first, so drawing in creation order would put the far one on top of
    // it.
    GameObject& nearQuad = CreatePrimitive(PrimitiveType::Quad);
    nearQuad.transform().SetPosition({0, 0, 2});
    nearQuad.transform().SetLocalScale({4, 4, 1});
    nearQuad.GetComponent<MeshRenderer>()->SetSharedMaterial(Colored("Transparent", Color(1, 0, 0, 0.5f)));
    GameObject& farQuad = CreatePrimitive(PrimitiveType::Quad);
    // This quad spans x from -0.5 to 3.5, which leaves the left part of the frame to the near quad
    // alone.
    farQuad.transform().SetPosition({1.5f, 0, 4});
    farQuad.transform().SetLocalScale({4, 4, 1});
    farQuad.GetComponent<MeshRenderer>()->SetSharedMaterial(Colored("Transparent", Color(0, 1, 0, 0.5f)));
    Capture();
    // Left: red over blue.
    const Pixel left = At(kWidth / 2 - 40, kHeight / 2);
    // Half of 255 is 127.5, which can round either way, hence the tolerance.
    EXPECT_NEAR(left.r, 128, 3);
    EXPECT_EQ(left.g, 0);
    EXPECT_NEAR(left.b, 127, 3);
    // Overlap: red over (green over blue) = (0.5, 0.25, 0.25).
    const Pixel both = At(kWidth / 2 + 8, kHeight / 2);
    // In the wrong order, green over (red over blue), the result would be (0.25, 0.5, 0.25), with
    // green the strongest.
    EXPECT_NEAR(both.r, 128, 3);
    EXPECT_NEAR(both.g, 64, 3);
    EXPECT_NEAR(both.b, 64, 3);
}

TEST_F(ScreenshotTest, FadeSwitchByBlendIntsDrawsBlendedThenOpaqueAgain) {
    MakeCamera(Color::blue());
    auto m = Colored("Unlit", Color(1, 0, 0, 0.5f));
    MakeCube({0, 0, 3}, m);
    Capture();
    // The material's alpha is 0.5, but without blending it has no effect and red covers the blue
    // completely.
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 255);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).b, 0);
    // The same material changes between captures, so drawing has to follow its current values and
    // not those of the first frame.
    m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
    m->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
    m->SetInt("_ZWrite", 0);
    m->SetRenderQueue(3000);
    Capture();
    EXPECT_NEAR(At(kWidth / 2, kHeight / 2).r, 128, 3);
    EXPECT_NEAR(At(kWidth / 2, kHeight / 2).b, 127, 3);
    // One and Zero keep the source colour and drop what was behind it, so the half alpha stops
    // counting again.
    m->SetInt("_SrcBlend", static_cast<int>(BlendMode::One));
    m->SetInt("_DstBlend", static_cast<int>(BlendMode::Zero));
    m->SetInt("_ZWrite", 1);
    m->SetRenderQueue(-1);
    Capture();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, 255);
}

TEST_F(ScreenshotTest, CamerasDrawTheirViewportRectsInDepthOrder) {
    Camera& top = MakeCamera(Color::green());
    // The camera with the higher depth draws later. This one is also created first, so creation
    // order can't explain the result.
    top.depth = 1;
    // The rect is in fractions of the screen: the right half, x from 80 to 159. The sample at 150
    // lies inside it and the one at 10 outside.
    top.rect = Rect(0.5f, 0, 0.5f, 1);
    Camera& base = MakeCamera(Color::red());
    base.depth = 0;
    Capture();
    EXPECT_EQ(At(10, 60).r, 255);
    EXPECT_EQ(At(150, 60).g, 255);
    EXPECT_EQ(At(150, 60).r, 0);
    top.depth = -1;  // now drawn first and covered by the full-screen camera
    Capture();
    EXPECT_EQ(At(150, 60).r, 255);
}

TEST_F(ScreenshotTest, GradientSkyboxIsLighterAboveAndTheTintVolumeDarkensTheFrame) {
    Camera& cam = MakeCamera(Color::black());
    cam.clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::Create("Skybox/Gradient");
    sky->SetColor("_TopColor", Color::blue());
    sky->SetColor("_HorizonColor", Color::white());
    sky->SetColor("_BottomColor", Color::red());
    rs().settings().skybox = sky;
    Capture();
    // The last row is the top of the frame. The top and bottom rows are only partly tilted away
    // from the horizon, so the checks ask for a clear lean towards blue or red and not for the
    // pure colour.
    const Pixel up = At(kWidth / 2, kHeight - 1), down = At(kWidth / 2, 0), mid = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(up.b, up.r + 60);
    EXPECT_GT(down.r, down.b + 60);
    EXPECT_GT(mid.g, 240);

    auto& volume = GameObject::Create("Volume").AddComponent<PostEffectVolume>();
    volume.tintColor = Color(0.5f, 0.5f, 0.5f);
    volume.weight = 1.0f;
    Capture();
    // The tint multiplies the frame, so 0.5 at full weight halves the green taken from mid.
    EXPECT_NEAR(At(kWidth / 2, kHeight / 2).g, mid.g / 2, 3);
    volume.weight = 0.0f;
    Capture();
    // At weight 0 the volume must leave the frame exactly as it was, so there is no tolerance
    // here.
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).g, mid.g);
}

TEST_F(ScreenshotTest, OverlaysClipMaskAndDrawTextOverTheScene) {
    MakeCamera(Color::black());
    OverlayBatch b;
    OverlayQuad clipped = OverlayQuad::FromRect(Rect(0, 0, 40, 40), Color::red());
    clipped.clip.enabled = true;
    // The clip cuts the 40 wide quad to x from 0 to 20, so the sample at 10 is red and the one at
    // 30 stays black.
    clipped.clip.rect = Rect(0, 0, 20, 40);
    b.Add(clipped);
    // A mask over x 60..80 with content over x 50..100 inside it.
    OverlayQuad mask = OverlayQuad::FromRect(Rect(60, 0, 20, 40), Color::white());
    // Push opens a mask over the quad's area. Until the matching Pop, content at stencil depth 1
    // shows only inside it.
    mask.clip.mask = OverlayMask::Push;
    mask.clip.maskVisible = false;
    b.Add(mask);
    OverlayQuad content = OverlayQuad::FromRect(Rect(50, 0, 50, 40), Color::green());
    content.clip.stencilDepth = 1;
    b.Add(content);
    // Copying the mask makes the Pop cover exactly the pixels that the Push marked. A smaller quad
    // would leave part of the mask open.
    OverlayQuad pop = mask;
    pop.clip.mask = OverlayMask::Pop;
    b.Add(pop);
    OverlayQuad after = OverlayQuad::FromRect(Rect(50, 40, 50, 10), Color::blue());  // outside any mask
    b.Add(after);
    OverlayText text;
    text.text = "Hi";
    text.fontSize = 30;
    text.rect = Rect(100, 70, 60, 50);
    b.Add(text);
    rs().SubmitOverlay(b);
    Capture();
    EXPECT_EQ(At(10, 20).r, 255);
    EXPECT_EQ(At(30, 20).r, 0);   // clipped away
    EXPECT_EQ(At(70, 20).g, 255);  // inside the mask
    EXPECT_EQ(At(55, 20).g, 0);    // outside it
    EXPECT_EQ(At(90, 20).g, 0);
    EXPECT_EQ(At(70, 45).b, 255);
    int lit = 0, stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inText = x >= 100 && y >= 70 && y < 120;
            // Needing both red and green leaves out the black background and the pure red, green
            // and blue quads, so only the white text counts.
            const bool bright = At(x, y).r > 128 && At(x, y).g > 128;
            lit += inText && bright;
            // Rows below 50 hold the quads, so stray light is looked for only above them.
            stray += !inText && bright && y >= 50;
        }
    // A minimum number of bright pixels proves that text was drawn without relying on the exact
    // shapes of its glyphs.
    EXPECT_GT(lit, 40);
    EXPECT_EQ(stray, 0);
}

// A HUD's usual mix: translucent panels with labels and a small sprite
// share one draw; a large image breaks the run; what follows shares the
// next. Drawn apart, one item a batch, the frame is the same to the byte.
TEST_F(ScreenshotTest, PanelsTextAndSpritesShareADrawAndLookAsWhenDrawnApart) {
    // A sprite with a texel of its own at each corner, stretched and
    // repeating at its edges; a poster too large for the atlas.
    const auto icon = std::make_shared<Texture>(2, 2);
    icon->SetPixel(0, 0, Color(0.2f, 0.4f, 1.0f, 1.0f));
    icon->SetPixel(1, 0, Color(1.0f, 0.4f, 0.2f, 1.0f));
    icon->SetPixel(0, 1, Color(0.2f, 1.0f, 0.4f, 0.5f));
    // One texel wider than the largest image the atlas takes, so the poster must be drawn from its
    // own texture and splits the run.
    const auto poster = std::make_shared<Texture>(FontAtlas::kMaxImageSize + 1, 8, Color(0.9f, 0.9f, 0.2f, 1.0f));
    OverlayBatch hud;
    for (int i = 0; i < 3; ++i) {
        // The panels start at x = 4, 54 and 104 and are 44 wide, so 6 pixels lie between them.
        const float x = 4.0f + 50.0f * static_cast<float>(i);
        hud.Add(OverlayQuad::FromRect(Rect(x, 10, 44, 30), Color(0.1f, 0.5f, 0.2f, 0.7f)));
        OverlayText label;
        label.text = std::string(1, static_cast<char>('A' + i)) + "7";
        label.fontSize = 18;
        label.color = Color(1.0f, 0.9f, 0.3f, 0.9f);
        label.rect = Rect(x + 2, 12, 40, 26);
        hud.Add(label);
    }
    hud.Add(OverlayQuad::FromRect(Rect(10, 60, 30, 30), Color::white(), icon));
    hud.Add(OverlayQuad::FromRect(Rect(120, 60, 30, 30), Color::white(), poster));
    // This panel overlaps the sprite between x = 30 and 40, so drawing it out of order would
    // change those pixels.
    hud.Add(OverlayQuad::FromRect(Rect(30, 70, 80, 30), Color(1.0f, 0.0f, 0.0f, 0.5f)));
    OverlayText last;
    last.text = "Go";
    last.fontSize = 24;
    last.rect = Rect(40, 70, 60, 30);
    hud.Add(last);

    rs().SubmitOverlay(hud);
    Capture();
    EXPECT_EQ(rs().lastStats().drawCalls, 3);  // panels, labels and the sprite; the poster; the last panel and its text
    // The second Capture overwrites pixels_, so the first frame is copied here for the comparison.
    const std::vector<unsigned char> together = pixels_;
    // The label's rect starts at y = 12, so row 11 shows the panel alone: green is about 0.5 * 0.7
    // * 255 = 89 and red about 18.
    EXPECT_GT(At(25, 11).g, 60);  // a panel's edge below its label
    EXPECT_LT(At(25, 11).r, 40);
    // The 2 x 2 sprite is stretched to 30 pixels, 15 for each texel, so the centre of the first
    // texel is at 10 + 7.5 and 60 + 7.5.
    EXPECT_GT(At(17, 67).b, 200);  // the middle of the sprite's bottom-left texel
    EXPECT_GT(At(135, 75).r, 200);  // the poster

    for (const OverlayItem& item : hud.items()) {
        OverlayBatch one;
        // An item holds either a quad or a text, and visit picks the matching Add. Going through
        // the items in order keeps the painting order of the joined batch.
        std::visit([&one](const auto& x) { one.Add(x); }, item);
        rs().SubmitOverlay(one);
    }
    Capture();
    // Three panels, three labels, the sprite, the poster, the last panel and its text make 10
    // draws, against 3 before.
    EXPECT_EQ(rs().lastStats().drawCalls, static_cast<int>(hud.items().size()));
    ASSERT_EQ(pixels_.size(), together.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels_.size(); ++i) differing += pixels_[i] != together[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(ScreenshotTest, WorldSpaceCanvasIsHiddenBehindNearerGeometry) {
    MakeCamera(Color::black());
    OverlayBatch canvas;
    canvas.space = OverlaySpace::World;
    // The scale turns canvas units into metres at 0.01 each, so the 600 x 200 quad below is 6 m
    // wide and 2 m high, 5 m ahead of the camera.
    canvas.localToWorld = Matrix4x4::TRS({0, 0, 5}, Quaternion::identity(), {0.01f, 0.01f, 0.01f});
    canvas.Add(OverlayQuad::FromRect(Rect(-300, -100, 600, 200), Color::green()));
    rs().SubmitOverlay(canvas);
    // The cube covers x from 0.5 to 1.5 with its face at z = 2.5, in front of the canvas. It hides
    // the right part, and the left sample still shows green.
    MakeCube({1, 0, 3}, Colored("Unlit", Color::red()));
    Capture();
    EXPECT_EQ(At(kWidth / 2 - 40, kHeight / 2).g, 255);
    EXPECT_EQ(At(kWidth / 2 + 25, kHeight / 2).r, 255);
    EXPECT_EQ(At(kWidth / 2 + 25, kHeight / 2).g, 0);
}

TEST_F(ScreenshotTest, ParticlesAndLinesDrawAsCameraFacingStrips) {
    Camera& cam = MakeCamera(Color::black());
    auto& ps = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    ps.transform().SetPosition({-1, 0, 4});
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    // With no radius and no speed the particle stays at the emitter's position, which is the point
    // sampled below.
    ps.shapeRadius = 0;
    ps.startSize = 1;
    ps.startColor = Color::red();
    ps.Emit(1);
    auto& line = GameObject::Create("Beam").AddComponent<LineRenderer>();
    // The line stands upright at x = 0.5 and is 0.3 wide, so it covers 0.35 to 0.65. The particle
    // covers -1.5 to -0.5, and the two don't touch.
    line.SetPositions({{0.5f, -1, 4}, {0.5f, 1, 4}});
    line.startWidth = line.endWidth = 0.3f;
    line.SetSharedMaterial(Colored("Unlit", Color::green()));
    Capture();
    EXPECT_GT(AtWorld(cam, {-1, 0, 4}).r, 200);
    EXPECT_EQ(AtWorld(cam, {0.5f, 0, 4}).g, 255);
    EXPECT_EQ(AtWorld(cam, {0.5f, 0, 4}).r, 0);
}

TEST_F(ScreenshotTest, StaticPrimitivesAreBatchedByMaterial) {
    MakeCamera(Color::black()).transform().SetPosition({0, 0, -60});
    std::shared_ptr<Material> mats[4] = {Colored("Lit", Color::red()), Colored("Lit", Color::green()),
                                         Colored("Unlit", Color::blue()), Colored("Lit", Color::white())};
    const PrimitiveType types[2] = {PrimitiveType::Cube, PrimitiveType::Sphere};
    for (int i = 0; i < 2000; ++i) {
        GameObject& go = CreatePrimitive(types[i % 2]);
        go.transform().SetPosition({static_cast<float>(i % 50) - 25.0f, static_cast<float>(i / 50) - 20.0f, 10.0f});
        // Halving i before taking the material gives each material both shapes, which makes 8
        // combinations. With i % 4 the cubes would only ever get materials 0 and 2, and the
        // spheres 1 and 3.
        go.GetComponent<MeshRenderer>()->SetSharedMaterial(mats[(i / 2) % 4]);
    }
    Capture();
    EXPECT_LE(rs().lastStats().drawCalls, 8);  // 4 materials x 2 meshes
    // The 1000 cubes give 12000 triangles, so the spheres have to supply the rest. This shows that
    // the low draw count doesn't come from leaving objects out.
    EXPECT_GT(rs().lastStats().triangles, 2000 * 12);
}

TEST_F(ScreenshotTest, ScreenshotFileIsAPngWithTheTopRowFirst) {
    Camera& bottom = MakeCamera(Color::red());
    bottom.rect = Rect(0, 0, 1, 0.5f);
    Camera& top = MakeCamera(Color::green());
    top.rect = Rect(0, 0.5f, 1, 0.5f);
    // A plain step is enough, since the screenshot is taken from the rendered frame and pixels_
    // isn't used.
    world_->Step();
    // The process id in the name keeps test runs at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("sky_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(rs().CaptureScreenshot(path.string()));
    auto tex = Texture::Load(path.string());
    // The file is removed before the checks, so a failing check leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), kWidth);
    EXPECT_EQ(tex->height(), kHeight);
    // The red camera fills the lower half. If saving and loading didn't agree on the order of
    // rows, red and green would trade places here.
    EXPECT_EQ(tex->GetPixel(5, 5), Color::red());  // bottom row first, as drawn
    EXPECT_EQ(tex->GetPixel(5, kHeight - 5), Color::green());
}

TEST_F(ScreenshotTest, TheOutlineWidthIsInMetresWhateverTheObjectsScale) {
    // A sphere of radius 1 m (scale 2) straight ahead: the outline band right
    // of it runs from its silhouette to that of a sphere of radius 1 m + width.
    Camera& cam = MakeCamera(Color::blue());
    constexpr float kDistance = 5.0f, kRadius = 1.0f;
    GameObject& ball = CreatePrimitive(PrimitiveType::Sphere);
    ball.transform().SetPosition({0, 0, kDistance});
    // The primitive has a radius of 0.5, so it needs a scale of twice the wanted radius.
    ball.transform().SetLocalScale({2 * kRadius, 2 * kRadius, 2 * kRadius});
    ball.GetComponent<MeshRenderer>()->SetSharedMaterial(Colored("Unlit", Color::red()));
    auto outline = Material::Create("Outline");
    outline->SetColor("_OutlineColor", Color::green());
    // As a child of the ball, the outline sphere inherits the scale of 2. A width measured in the
    // object's own space would come out twice as wide in metres.
    CreatePrimitive(PrimitiveType::Sphere, &ball.transform()).GetComponent<MeshRenderer>()->SetSharedMaterial(outline);
    // A sphere seen in perspective looks a little wider than its radius, because the line of sight
    // touches it in front of its centre. For radius 1 at distance 5 the tangent is 1 / sqrt(24) =
    // 0.204, so the edge appears at x = 1.02 on the plane through the centre.
    auto silhouetteX = [&](float radius) {
        const float tanAngle = radius / std::sqrt(kDistance * kDistance - radius * radius);
        return cam.WorldToScreenPoint({tanAngle * kDistance, 0, kDistance}).x;
    };
    // The red ball and the blue background have no green, so counting strong green along the
    // middle row gives the width of the band in pixels.
    auto bandRightOfTheBall = [&] {
        int n = 0;
        for (int x = kWidth / 2; x < kWidth; ++x) n += At(x, kHeight / 2).g > 128;
        return n;
    };
    for (const float width : {0.1f, 0.25f}) {
        SCOPED_TRACE(width);
        outline->SetFloat("_OutlineWidth", width);
        Capture();
        // The band has two edges that fall between whole pixels, so the count may differ from the
        // computed width by a pixel or so.
        EXPECT_NEAR(bandRightOfTheBall(), silhouetteX(kRadius + width) - silhouetteX(kRadius), 1.5f);
    }
    outline->SetFloat("_OutlineWidth", 0.0f);
    Capture();
    EXPECT_EQ(bandRightOfTheBall(), 0);
}

// An outline copy of a turned box: the frame without it marks the box's
// pixels, the frame with it must keep them and ring them in the outline colour.
class OutlineScreenshotTest : public ScreenshotTest {
protected:
    static constexpr int kSpan = 14;  // search radius around the box, in pixels

    void SetUp() override {
        ScreenshotTest::SetUp();
        // The skip in the base SetUp returns only from that function. Without this check the code
        // below would go on to build a scene with no world.
        if (IsSkipped()) return;
        MakeCamera(Color::blue());
        MakeSun({30, 20, 0});
        box_ = &MakeCube({0, 0, 3.2f}, Colored("Lit", Color(0.9f, 0.2f, 0.2f)));
        box_->transform().SetRotation(Quaternion::Euler({25, 35, 0}));
        Capture();
        // The frame without the outline is kept because later captures replace pixels_.
        plain_ = pixels_;
        // This comes after Capture, which sets w_ and h_.
        covered_.assign(static_cast<std::size_t>(w_) * h_, false);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Pixel p = At(x, y);
                // A pixel counts as covered unless it is exactly the clear colour, so edge pixels
                // that mix box and background belong to the box.
                covered_[Index(x, y)] = !(p.r == 0 && p.g == 0 && p.b == 255);
            }
    }
    GameObject& AddOutline(float width) {
        auto m = Material::Create("Outline");
        m->SetColor("_OutlineColor", Color::green());
        m->SetFloat("_OutlineWidth", width);
        // As a child with no transform of its own, the copy takes the box's position and rotation
        // and coincides with it.
        GameObject& copy = CreatePrimitive(PrimitiveType::Cube, &box_->transform());
        copy.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return copy;
    }
    // Counts pixels, not bytes: it fits covered_ directly, and has to be multiplied by 4 for
    // pixels_ and plain_.
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
    // Chebyshev distance in pixels to the nearest pixel the box covers (capped at kSpan).
    int DistanceToBox(int x, int y) const {
        // Starting at kSpan makes the cap: with nothing covered in reach the result is 14, the
        // same as for a covered pixel exactly 14 away.
        int best = kSpan;
        for (int dy = -kSpan; dy <= kSpan; ++dy)
            for (int dx = -kSpan; dx <= kSpan; ++dx) {
                const int px = x + dx, py = y + dy;
                // The range tests come before the lookup, so pixels outside the frame are passed
                // over without reading covered_.
                if (px < 0 || py < 0 || px >= w_ || py >= h_ || !covered_[Index(px, py)]) continue;
                best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
            }
        return best;
    }
    // Depth of a covered pixel inside the box: distance to the nearest uncovered one.
    bool Interior(int x, int y, int depth) const {
        // The whole square around the pixel has to be covered, 3 x 3 at depth 1. Pixels outside
        // the frame count as uncovered, so a pixel at the frame's edge is never interior.
        for (int dy = -depth; dy <= depth; ++dy)
            for (int dx = -depth; dx <= depth; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= w_ || py >= h_ || !covered_[Index(px, py)]) return false;
            }
        return true;
    }
    static bool Green(const Pixel& p) { return p.g > 200 && p.r < 40 && p.b < 40; }
    int CountGreen() const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += Green(At(x, y));
        return n;
    }

    GameObject* box_ = nullptr;
    std::vector<unsigned char> plain_;
    std::vector<bool> covered_;
};

TEST_F(OutlineScreenshotTest, OutlineRingsTheBoxAndLeavesItsFacesAsTheyWere) {
    AddOutline(0.12f);
    Capture();
    int faces = 0, ring = 0, ringGreen = 0, far = 0, farChanged = 0;
    std::string firstGap;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Pixel now = At(x, y);
            const std::size_t i = Index(x, y) * 4;
            if (covered_[Index(x, y)]) {
                if (!Interior(x, y, 1)) continue;  // silhouette pixels blend with the outline
                ++faces;
                // Only red, green and blue are compared; alpha is left out.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(pixels_[i + c], plain_[i + c], 2) << "face pixel " << x << "," << y << " changed";
                continue;
            }
            const int d = DistanceToBox(x, y);
            // Two pixels out is past the edge pixels, where box and outline can mix, so each pixel
            // here must be plain outline colour. The frame's border is left out.
            if (d == 2 && x > 0 && y > 0 && x < w_ - 1 && y < h_ - 1) {
                ++ring;
                ringGreen += Green(now);
                if (!Green(now) && firstGap.empty())
                    firstGap = std::to_string(x) + "," + std::to_string(y);
            }
            // The distance is capped, so this takes in the pixels 14 or more away, which the
            // outline must not reach.
            if (d == kSpan) {
                ++far;
                farChanged += !(now.r == 0 && now.g == 0 && now.b == 255);
            }
        }
    // These minimum counts keep the test from passing on an empty frame, where no face or ring
    // pixel would ever be checked.
    EXPECT_GT(faces, 600);
    EXPECT_GT(ring, 150);
    EXPECT_EQ(ringGreen, ring) << "no outline at " << firstGap;
    EXPECT_GT(far, 1000);
    EXPECT_EQ(farChanged, 0);
}

TEST_F(OutlineScreenshotTest, TheFrameIsMultisampledWhereTheDriverOffersIt) {
    if (rs().lastStats().samples == 0) GTEST_SKIP() << "the driver offers no multisampling";
    EXPECT_EQ(rs().lastStats().samples, 4);
    // Along the turned box's silhouette some pixels mix face and background.
    int mixed = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Pixel p = At(x, y);
            // The background has blue 255 and red 0, so it fails both the upper limit on blue and
            // the lower one on red.
            mixed += p.b > 40 && p.b < 215 && p.r > 20;
        }
    EXPECT_GT(mixed, 20);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST_F(ScreenshotTest, WindowHandsEveryEventToItsHooksAndFollowsResizes) {
    std::vector<Uint32> seen;
    // The hook holds a reference to seen, so it has to be removed before the end of the test,
    // where seen goes away.
    const int hook = window_->AddEventHook([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    // SDL copies the event into its queue, so e can be filled again for the next one.
    SDL_PushEvent(&e);
    EXPECT_TRUE(window_->PumpEvents());
    // SDL may queue events of its own as well, so the key press is searched for and the list isn't
    // compared as a whole.
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYDOWN)), seen.end());

    SDL_SetWindowSize(window_->sdlWindow(), 200, 100);
    // The new size reaches the screen and the camera when the resize event is pumped, so this has
    // to come before the frame is drawn.
    window_->PumpEvents();
    MakeCamera(Color::red());
    // Capture can't be used here, because it insists on a frame of kWidth by kHeight.
    world_->Step();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rs().ReadFrame(px, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Camera::main()->pixelWidth(), 200);
    SDL_SetWindowSize(window_->sdlWindow(), kWidth, kHeight);
    window_->PumpEvents();

    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // A quit event turns the return value to false, which tells a main loop to end.
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(window_->quitRequested());
    window_->RemoveEventHook(hook);
    const std::size_t count = seen.size();
    // The quit event is sent once more, now with the hook removed, so the number of events seen
    // must not grow.
    SDL_PushEvent(&e);
    window_->PumpEvents();
    EXPECT_EQ(seen.size(), count);
    // The suite's window is done with: later tests get a fresh one.
    window_.reset();
    // Static setup is called by hand here, since the framework runs it only once, before the first
    // test of the suite.
    SetUpTestSuite();
}

}  // namespace
}  // namespace sky
