// Visual behaviours over a few frames: caustics shader globals, distance
// scaling, the gradient background's camera and plane, the billboard's
// timed turns, the rotation lock, the rotator and the texture scroller.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "framework/CausticsController.h"
#include "framework/DistanceScaler.h"
#include "framework/GradientBackground.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/RotateToCamera.h"
#include "framework/RotationFixator.h"
#include "framework/Rotator.h"
#include "framework/TextureMover.h"

namespace sky {
namespace {

// Runs visual components in a small World and checks what they leave in shader globals,
// transforms, cameras, meshes and materials. The fixture registers the component types and fixes
// the frame at 0.25 s, so four steps make one second and the expected angles and offsets can be
// worked out by hand. Tests build objects, set public fields, step the world and read the result;
// the gradient background tests need no step, as that component does its work on waking. Shader
// globals are static and would outlive a test's World, so they are cleared before and after each
// test.
class VisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global while SetUp runs once per test, so both registration calls must
        // tolerate being repeated in one process.
        RegisterRenderTypes(TypeRegistry::Global());
        RegisterFrameworkIoTypes(TypeRegistry::Global());
        Shader::ClearGlobals();
        // 0.25 has an exact binary form, so adding up frames brings no rounding into the elapsed
        // time.
        world.SetFrameDelta(0.25f);
    }
    void TearDown() override { Shader::ClearGlobals(); }

    // Sets the tag and pose before the Camera component arrives, then returns that component.
    // Tests that take the camera away destroy its gameObject().
    Camera& MainCamera(Vector3 position = Vector3::zero(), Quaternion rotation = Quaternion::identity()) {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPositionAndRotation(position, rotation);
        return go.AddComponent<Camera>();
    }
    // Measures the error as one angle in degrees instead of comparing components. Tests that add
    // up several small turns pass a wider tolerance of 0.05.
    static void ExpectRotation(const Quaternion& actual, const Quaternion& expected, float toleranceDeg = 0.01f) {
        EXPECT_LT(Quaternion::Angle(actual, expected), toleranceDeg);
    }
    static void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    // GameObject::Create takes no world, yet world.Step() drives what it makes, so the world has
    // to exist before a test body creates anything. gtest builds a new fixture for each test,
    // which gives each one an empty world.
    World world;
};

TEST_F(VisualTest, CausticsSetTheGlobalShaderValuesEachFrame) {
    CausticsController& c = GameObject::Create("Caustics").AddComponent<CausticsController>();
    world.Step();
    // No field has been set yet, so these are the component's own defaults.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_GlobalScale"), 1.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FlowMapScale_2"), 0.15f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsSpeed_2"), 0.075f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsWave1_Multiply"), 0.75f);
    EXPECT_FALSE(Shader::HasGlobal("_FlowMap"));  // textures only when set
    EXPECT_FALSE(Shader::HasGlobal("_CausticsMap"));

    // Every value here differs from the others, so a field sent to the wrong global would show.
    // FlowMapScale_2 and CausticsSpeed_2 are left alone; their defaults were checked above.
    c.GlobalScale = 2.0f;
    c.FlowMapScale_1 = 0.11f;
    c.FlowMapScale_3 = 0.33f;
    c.CausticsScale_1 = 0.4f;
    c.CausticsScale_2 = 0.5f;
    c.CausticsScale_3 = 0.6f;
    c.GlobalSpeed = 3.0f;
    c.CausticsSpeed_1 = 0.7f;
    c.CausticsSpeed_3 = 0.9f;
    c.FlowMapIntensity = 0.45f;
    // This field's global has an unlike name: the value comes out as _CausticsWave1_Multiply, 0.75
    // by default and 0.2 after this.
    c.CausticsIntensity = 0.2f;
    c.FlowMapTex = std::make_shared<Texture>(2, 2);
    c.CausticsTex = std::make_shared<Texture>(4, 4);
    world.Step();
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_GlobalScale"), 2.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FlowMapScale_1"), 0.11f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FlowMapScale_3"), 0.33f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsScale_1"), 0.4f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsScale_2"), 0.5f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsScale_3"), 0.6f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_GlobalSpeed"), 3.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsSpeed_1"), 0.7f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsSpeed_3"), 0.9f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FlowMapIntensity"), 0.45f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CausticsWave1_Multiply"), 0.2f);
    EXPECT_EQ(Shader::GetGlobalTexture("_FlowMap"), c.FlowMapTex);
    EXPECT_EQ(Shader::GetGlobalTexture("_CausticsMap"), c.CausticsTex);
}

TEST_F(VisualTest, DistanceScalerScalesWithTheCameraDistance) {
    Camera& cam = MainCamera();
    GameObject& marker = GameObject::Create("Marker");
    marker.transform().SetPosition({0, 0, 20});
    marker.AddComponent<DistanceScaler>();  // sample distance 10, scale 1
    // The scale is distance over sampleDistance, times the base scale: 20 / 10 gives 2, and at (3,
    // 0, 4) the distance 5 gives 0.5.
    world.Step();
    ExpectVec(marker.transform().localScale(), {2, 2, 2});
    marker.transform().SetPosition({3, 0, 4});
    world.Step();
    ExpectVec(marker.transform().localScale(), {0.5f, 0.5f, 0.5f});

    // The scale it started with is the base, not the current one.
    GameObject& big = GameObject::Create("Big");
    big.transform().SetLocalScale({2, 4, 2});
    big.transform().SetPosition({0, 15, 0});
    big.AddComponent<DistanceScaler>().sampleDistance = 30.0f;
    // 15 / 30 = 0.5, so (2, 4, 2) becomes (1, 2, 1). Two frames are needed to see the difference:
    // scaling the current value again would give (0.5, 1, 0.5) on the second.
    world.StepFrames(2);
    ExpectVec(big.transform().localScale(), {1, 2, 1});

    DestroyImmediate(&cam.gameObject());
    // With a camera at the origin this distance would give a scale of 10, so an unchanged 0.5
    // shows that the update was skipped.
    marker.transform().SetPosition({0, 0, 100});
    world.Step();  // no camera: the scale stays
    ExpectVec(marker.transform().localScale(), {0.5f, 0.5f, 0.5f});
}

TEST_F(VisualTest, GradientBackgroundAddsItsCameraAndPlane) {
    Camera& cam = MainCamera();
    cam.depth = 2.0f;
    GradientBackground& g = [&]() -> GradientBackground& {
        // Fields are set before the component wakes, as a scene does.
        GameObject& holder = cam.gameObject();
        // While the holder is inactive, AddComponent does not wake the component, so the layer and
        // colours are in place when SetActive(true) does. The holder is the camera's own object,
        // so the camera is switched off for that time too.
        holder.SetActive(false);
        GradientBackground& b = holder.AddComponent<GradientBackground>();
        b.gradientLayer = 40;
        b.topColor = Color(1, 0, 0, 1);
        b.bottomColor = Color(0, 1, 0, 1);
        holder.SetActive(true);
        return b;
    }();
    // Layers run from 0 to 31, one bit each in a 32-bit mask, so 40 is brought down to 31.
    EXPECT_EQ(g.gradientLayer, 31);
    EXPECT_EQ(cam.clearFlags, CameraClearFlags::Depth);
    // The main camera loses the gradient layer and keeps the others, such as layer 0. The shift
    // uses 1u because bit 31 is the sign bit of an int.
    EXPECT_EQ(cam.cullingMask & static_cast<int>(1u << 31), 0);
    EXPECT_NE(cam.cullingMask & 1, 0);

    Camera* gradientCam = g.gradientCamera();
    ASSERT_NE(gradientCam, nullptr);
    EXPECT_EQ(gradientCam->gameObject().name(), "Gradient Cam");
    // One below the main camera's depth of 2, so the gradient is drawn first. The main camera then
    // clears depth only, which leaves the gradient's colours behind the scene.
    EXPECT_FLOAT_EQ(gradientCam->depth, 1.0f);
    EXPECT_EQ(gradientCam->cullingMask, static_cast<int>(1u << 31));

    GameObject* plane = g.gradientPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->name(), "Gradient Plane");
    EXPECT_EQ(plane->layer(), 31);
    const Mesh* mesh = plane->GetComponent<MeshRenderer>()->drawnMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 4);
    ExpectVec(mesh->vertices()[0], {-100.0f, 0.577f, 1.0f});
    ExpectVec(mesh->vertices()[3], {100.0f, -0.577f, 1.0f});
    // Two triangles that share the edge between vertices 1 and 2. Vertex 1 carries topColor and
    // vertex 2 bottomColor, so the colour blends between them.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(mesh->colors()[1], Color(1, 0, 0, 1));
    EXPECT_EQ(mesh->colors()[2], Color(0, 1, 0, 1));
    EXPECT_EQ(plane->GetComponent<MeshRenderer>()->sharedMaterial()->shader().name(), "Unlit");

    // New colours on the same plane.
    g.bottomColor = Color(0, 0, 0, 1);
    // No world step follows, so the new colour must reach the mesh inside this call, and the plane
    // must be kept, not rebuilt.
    g.RefreshColors();
    EXPECT_EQ(g.gradientPlane(), plane);
    EXPECT_EQ(plane->GetComponent<MeshRenderer>()->drawnMesh()->colors()[3], Color(0, 0, 0, 1));
}

TEST_F(VisualTest, GradientBackgroundNeedsACamera) {
    // The capture has to exist before AddComponent, because the component wakes and logs inside
    // that call.
    LogCapture log;
    GradientBackground& g = GameObject::Create("Not a camera").AddComponent<GradientBackground>();
    EXPECT_TRUE(log.Contains("Must attach GradientBackground script to the camera"));
    EXPECT_EQ(g.gradientCamera(), nullptr);
    EXPECT_EQ(g.gradientPlane(), nullptr);
    EXPECT_EQ(GameObject::Find("Gradient Cam"), nullptr);
    EXPECT_EQ(GameObject::Find("Gradient Plane"), nullptr);
}

TEST_F(VisualTest, BillboardTurnsToTheCameraEveryTickAndSkipsWithoutCamera) {
    const Quaternion camRotation = Quaternion::Euler(10, 45, 0);
    Camera& cam = MainCamera({0, 5, -10}, camRotation);
    GameObject& anchor = GameObject::Create("Anchor");
    anchor.transform().SetPosition({0, 2, 10});
    GameObject& label = GameObject::Create("Label");
    label.transform().SetPosition({1, 1, 1});
    RotateToCamera& r = label.AddComponent<RotateToCamera>();
    // With an anchor set, each turn also moves the label, so its own start at (1, 1, 1) is given
    // up at the first turn.
    r.m_anchorTransform = Ref<Transform>(&anchor.transform());
    r.m_anchorDist = 2.0f;

    world.Step();  // 0.05 s of the 0.3 s countdown left: no turn yet
    ExpectRotation(label.transform().rotation(), Quaternion::identity());
    world.Step();  // run out: the first turn
    ExpectRotation(label.transform().rotation(), camRotation);
    // The label sits 2 units from the anchor, back along the camera's view direction, so it lies
    // in front of the anchor as the camera sees it.
    ExpectVec(label.transform().position(), Vector3(0, 2, 10) - camRotation * Vector3(0, 0, 2));

    // The next turn comes 0.3 s later (two frames, the overshoot dropped).
    cam.transform().SetRotation(Quaternion::Euler(0, -30, 0));
    // The last turn came 0.2 s late. Carrying that over would leave 0.1 s and turn the label in
    // this frame; restarting from the full 0.3 s leaves 0.05 s, so it waits one more.
    world.Step();
    ExpectRotation(label.transform().rotation(), camRotation);
    world.Step();
    ExpectRotation(label.transform().rotation(), Quaternion::Euler(0, -30, 0));

    // Camera gone: turns are skipped and nothing breaks.
    DestroyImmediate(&cam.gameObject());
    // Reset to identity so that any turn would show. The four frames below last 1 s, long enough
    // for several turns to fall due.
    label.transform().SetRotation(Quaternion::identity());
    world.StepFrames(4);
    ExpectRotation(label.transform().rotation(), Quaternion::identity());
}

TEST_F(VisualTest, RotatorTurnsWhileEnabledInLocalOrWorldSpace) {
    // The tilt moves the local y axis away from world y, so turning about one or the other gives
    // different results.
    const Quaternion tilt = Quaternion::Euler(0, 0, 90);
    GameObject& local = GameObject::Create("Local");
    local.transform().SetRotation(tilt);
    Rotator& a = local.AddComponent<Rotator>();
    a.rotationDirection = {0, 1, 0};
    a.rotationSpeed = 90.0f;
    GameObject& global = GameObject::Create("World");
    global.transform().SetRotation(tilt);
    Rotator& b = global.AddComponent<Rotator>();
    b.rotationDirection = {0, 1, 0};
    b.rotationSpeed = 90.0f;
    b.localSpace = false;

    world.StepFrames(4);  // one second: a quarter turn
    // Each frame turns 90 * 0.25 = 22.5 degrees. A local turn multiplies on the right of the tilt,
    // a world turn on the left.
    ExpectRotation(local.transform().rotation(), tilt * Quaternion::Euler(0, 90, 0), 0.05f);
    ExpectRotation(global.transform().rotation(), Quaternion::Euler(0, 90, 0) * tilt, 0.05f);

    a.SetEnabled(false);
    EXPECT_FALSE(a.isRotating());
    const Quaternion stopped = local.transform().rotation();
    world.StepFrames(2);
    ExpectRotation(local.transform().rotation(), stopped);
    a.SetEnabled(true);
    // Half a second adds 45 degrees to the rotation it stopped at; the time spent disabled is not
    // made up.
    world.StepFrames(2);
    ExpectRotation(local.transform().rotation(), stopped * Quaternion::Euler(0, 45, 0), 0.05f);
}

TEST_F(VisualTest, RotationFixatorHoldsItsWorldRotationUnderATurningParent) {
    GameObject& parent = GameObject::Create("Parent");
    Rotator& spin = parent.AddComponent<Rotator>();
    spin.rotationDirection = {0, 1, 0};
    spin.rotationSpeed = 90.0f;
    GameObject& child = GameObject::Create("Child", &parent.transform());
    const Quaternion held = Quaternion::Euler(20, 0, 0);
    // RotationFixator is given no target, so the rotation to hold must be on the transform before
    // the component is added.
    child.transform().SetRotation(held);
    child.AddComponent<RotationFixator>();
    world.StepFrames(3);
    // Three frames turn the parent 67.5 degrees. Without this check the test would also pass if
    // the parent never moved.
    EXPECT_GT(Quaternion::Angle(parent.transform().rotation(), Quaternion::identity()), 60.0f);
    ExpectRotation(child.transform().rotation(), held);
}

TEST_F(VisualTest, TextureMoverScrollsItsOwnMaterial) {
    auto shared = Material::Create("Unlit");
    // The mesh and renderer go on first, because TextureMover looks for its MeshRenderer as soon
    // as it is added. All quads share one material, so a mover that wrote to it would disturb the
    // others.
    auto makeQuad = [&](const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        go.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
        return go;
    };
    TextureMover& linear = makeQuad("Linear").AddComponent<TextureMover>();
    linear.m_movementVector = {0.5f, 0.0f};
    TextureMover& swing = makeQuad("Swing").AddComponent<TextureMover>();
    swing.m_movementVector = {1.0f, 0.0f};
    swing.m_sinMovement = true;
    ASSERT_NE(linear.material(), nullptr);
    EXPECT_NE(linear.material(), shared.get());

    world.StepFrames(4);  // one second
    EXPECT_NEAR(linear.material()->mainTextureOffset().x, 0.5f, 1e-5f);
    // The swing is the sine of the current time, not a sum over frames, so it is compared with
    // Time::time() as read now. The linear offset does add up: 0.5 after one second, 0.75 after
    // one and a half.
    EXPECT_NEAR(swing.material()->mainTextureOffset().x, std::sin(Time::time()), 1e-5f);
    world.StepFrames(2);
    EXPECT_NEAR(linear.material()->mainTextureOffset().x, 0.75f, 1e-5f);
    EXPECT_NEAR(swing.material()->mainTextureOffset().x, std::sin(Time::time()), 1e-5f);
    EXPECT_EQ(shared->mainTextureOffset(), Vector2::zero());  // the shared asset is untouched

    LogCapture log;
    TextureMover& bare = GameObject::Create("Bare").AddComponent<TextureMover>();
    EXPECT_EQ(bare.material(), nullptr);
    EXPECT_TRUE(log.Contains("needs a MeshRenderer"));
    // No expectation follows; the step only has to get through an update with a null material.
    world.Step();
}

}  // namespace
}  // namespace sky
