/*
 * Checks the parts of rendering that work without a window: how long overlay batches are kept,
 * which mesh renderers are listed, the fog and ambient formulas, and reading component fields from
 * JSON. Tests with a World fetch its RenderSystem, which has no backend here, and read back the
 * state it holds after each step. The fog test needs only a RenderSettings. The JSON test
 * registers the render types first, then reads fields through their registry entries, with a
 * LoadContext collecting the errors.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace sky {
namespace {

// Stands in for the UI toolkit: submits a batch every LateUpdate.
class HudStub : public MonoBehaviour {
public:
    // Raised once per LateUpdate and written into the batch's text, so a test can tell which frame
    // a batch came from. The first frame writes "1".
    int frame = 0;

protected:
    void LateUpdate() override {
        OverlayBatch b;
        b.Add(OverlayQuad::FromRect(Rect(0, 0, 10, 10), Color::white()));
        OverlayText t;
        t.text = std::to_string(++frame);
        b.Add(t);
        RenderSystem::Current().SubmitOverlay(std::move(b));
    }
};

TEST(RenderSystemTest, HeadlessFramesKeepTheOverlaysOfTheLastFrameOnly) {
    World world;
    GameObject::Create("Hud").AddComponent<HudStub>();
    auto& rs = world.System<RenderSystem>();
    EXPECT_FALSE(rs.hasBackend());
    world.StepFrames(3);
    // Three frames submitted one batch each, and only the third is left.
    ASSERT_EQ(rs.overlays().size(), 1u);
    const auto& items = rs.overlays()[0].items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::get<OverlayText>(items[1]).text, "3");
    // A batch handed in between frames belongs to the next frame.
    OverlayBatch between;
    // The order value marks this batch, so it can be recognised after the step.
    between.sortingOrder = 5;
    rs.SubmitOverlay(between);
    EXPECT_EQ(rs.overlays().size(), 2u);
    world.Step();
    // The step drops the batch of the frame before, keeps the waiting one and adds the stub's new
    // one. The waiting batch comes first because it was submitted before LateUpdate ran.
    ASSERT_EQ(rs.overlays().size(), 2u);
    EXPECT_EQ(rs.overlays()[0].sortingOrder, 5);
    world.Step();
    // Nobody submitted the marked batch again, so it lasted for one frame.
    EXPECT_EQ(rs.overlays().size(), 1u);
}

TEST(RenderSystemTest, WithoutAWindowScreenshotsFailWithAMessageAndTheScreenIsTheInputScreen) {
    World world;
    auto& rs = world.System<RenderSystem>();
    LogCapture log;
    EXPECT_FALSE(rs.CaptureScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("headless"));
    Screen::SetSize(300, 200);
    EXPECT_EQ(rs.screenWidth(), 300);
    EXPECT_EQ(rs.screenHeight(), 200);
    // The screen size is shared by the whole process, so later tests would otherwise start at 300
    // x 200.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EXPECT_EQ(&RenderSettings::Current(), &rs.settings());
}

TEST(RenderSystemTest, RenderersAreListedWhileEnabledAndActive) {
    World world;
    GameObject& go = GameObject::Create("Box");
    auto& r = go.AddComponent<MeshRenderer>();
    auto& rs = world.System<RenderSystem>();
    // The renderer is listed as soon as it is added, with no step in between.
    EXPECT_EQ(rs.meshRenderers().size(), 1u);
    r.SetEnabled(false);
    EXPECT_EQ(rs.meshRenderers().size(), 0u);
    r.SetEnabled(true);
    // The renderer stays enabled while its object is inactive, so this checks the second condition
    // apart from the first.
    go.SetActive(false);
    EXPECT_EQ(rs.meshRenderers().size(), 0u);
    go.SetActive(true);
    ASSERT_EQ(rs.meshRenderers().items().size(), 1u);
    EXPECT_EQ(rs.meshRenderers().items()[0].Get(), &r);
    Destroy(&go);
    // The list is checked only after a step, by which time the destroyed object is gone.
    world.Step();
    EXPECT_TRUE(rs.meshRenderers().items().empty());
}

TEST(RenderSettingsTest, FogAndAmbientFollowTheirModes) {
    RenderSettings s;
    EXPECT_EQ(s.FogFactor(100), 1.0f);  // fog off
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    EXPECT_FLOAT_EQ(s.FogFactor(5), 1.0f);
    // Linear fog is (end - distance) / (end - start): (30 - 20) / 20 = 0.5. At 5 and 40 the
    // formula gives 1.25 and -0.5, which are clamped to 1 and 0.
    EXPECT_FLOAT_EQ(s.FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(s.FogFactor(40), 0.0f);
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    // Density times distance is 0.1 * 10 = 1. The squared mode below squares the product: (0.1 *
    // 20)^2 = 4.
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(s.FogFactor(20), std::exp(-4.0f), 1e-6f);

    s.ambientSkyColor = Color(0, 0, 1);
    s.ambientEquatorColor = Color(0, 1, 0);
    s.ambientGroundColor = Color(1, 0, 0);
    EXPECT_EQ(s.AmbientFor(Vector3::down()), Color(0, 0, 1));  // flat: the sky colour everywhere
    s.ambientMode = AmbientMode::Trilight;
    EXPECT_EQ(s.AmbientFor(Vector3::up()), Color(0, 0, 1));
    EXPECT_EQ(s.AmbientFor(Vector3::right()), Color(0, 1, 0));
    EXPECT_EQ(s.AmbientFor(Vector3::down()), Color(1, 0, 0));
    // The direction is normalised first, giving y = 0.7071. That is the share of the sky colour,
    // and the equator colour gets the other 0.2929. Without normalising, y would be 1 and the
    // result pure sky.
    EXPECT_EQ(s.AmbientFor(Vector3(0, 1, 1)), Color(0, 1 - 0.707107f, 0.707107f));
}

TEST(RenderTypesTest, SceneFieldsOfRenderComponentsReadFromJson) {
    TypeRegistry& reg = TypeRegistry::Global();
    // Find's results are dereferenced below without a check, so the types must be registered
    // before that.
    RegisterRenderTypes(reg);
    World world;
    GameObject& go = GameObject::Create("Thing");
    auto& cam = go.AddComponent<Camera>();
    LoadContext ctx("scene.json");
    ASSERT_TRUE(ReadObjectFields(*reg.Find<Camera>(), cam,
                                 Json::parse(R"({"fieldOfView": 45, "clearFlags": "SolidColor",
                                   "backgroundColor": [1, 0, 0, 1], "rect": [0, 0, 0.5, 1]})"), ctx))
        << ctx.ErrorText();
    EXPECT_EQ(cam.fieldOfView, 45.0f);
    EXPECT_EQ(cam.clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam.backgroundColor, Color::red());
    EXPECT_EQ(cam.rect, Rect(0, 0, 0.5f, 1));

    auto& filter = go.AddComponent<MeshFilter>();
    auto& renderer = go.AddComponent<MeshRenderer>();
    ASSERT_TRUE(ReadObjectFields(*reg.Find<MeshFilter>(), filter, Json::parse(R"({"mesh": "Capsule"})"), ctx));
    // The name resolves to the shared primitive itself: this compares pointers, not mesh contents.
    EXPECT_EQ(filter.sharedMesh(), Mesh::Primitive(PrimitiveType::Capsule));
    ASSERT_TRUE(ReadObjectFields(*reg.Find<MeshRenderer>(), renderer,
                                 Json::parse(R"({"materials": [{"shader": "Unlit", "color": [0, 1, 0]}]})"), ctx))
        << ctx.ErrorText();
    ASSERT_TRUE(renderer.sharedMaterial());
    EXPECT_EQ(renderer.sharedMaterial()->shader().name(), "Unlit");

    // A copy shares the original's material instance.
    SaveContext save;
    const Json saved = WriteObjectFields(*reg.Find<MeshRenderer>(), renderer, save);
    auto& copy = GameObject::Create("Copy").AddComponent<MeshRenderer>();
    ASSERT_TRUE(ReadObjectFields(*reg.Find<MeshRenderer>(), copy, saved, ctx)) << ctx.ErrorText();
    // Equal pointers mean that the saved form leads back to the same material, so a change to it
    // shows on both renderers.
    EXPECT_EQ(copy.sharedMaterial(), renderer.sharedMaterial());

    auto& ps = go.AddComponent<ParticleSystem>();
    // A speed can be given as a range with min and max; elsewhere it is set from a single number.
    ASSERT_TRUE(ReadObjectFields(*reg.Find<ParticleSystem>(), ps,
                                 Json::parse(R"({"startSpeed": {"min": 1, "max": 3}, "shape": "Sphere",
                                   "bursts": [{"time": 0.5, "count": 12}]})"), ctx))
        << ctx.ErrorText();
    EXPECT_EQ(ps.startSpeed.max, 3.0f);
    EXPECT_EQ(ps.shape, ParticleShape::Sphere);
    ASSERT_EQ(ps.bursts.size(), 1u);
    EXPECT_EQ(ps.bursts[0].count, 12);

    // Each failing read gets a context of its own, so the text checked holds only that read's
    // errors.
    LoadContext bad("scene.json");
    EXPECT_FALSE(ReadObjectFields(*reg.Find<MeshFilter>(), filter, Json::parse(R"({"mesh": "Teapot"})"), bad));
    EXPECT_NE(bad.ErrorText().find("$.mesh: unknown primitive mesh \"Teapot\""), std::string::npos) << bad.ErrorText();
    LoadContext bad2("scene.json");
    EXPECT_FALSE(ReadObjectFields(*reg.Find<MeshRenderer>(), renderer,
                                  Json::parse(R"({"materials": ["materials/missing.json"]})"), bad2));
    // The error path includes the array index, which tells the reader of a scene file which
    // material failed.
    EXPECT_NE(bad2.ErrorText().find("$.materials[0]"), std::string::npos) << bad2.ErrorText();
}

}  // namespace
}  // namespace sky
