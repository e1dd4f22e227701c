/*
 * Checks the camera's mapping between world, viewport and screen against values worked out by
 * hand, then its rays, clip matrix, pixel sizes and the choice of the main camera. Each test
 * builds cameras in a fresh world on a screen of fixed size. The projection cases run forwards and
 * then back again, so an error in one direction cannot hide behind the other. Screen size is
 * shared static state, so it is set before each test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace sky {
namespace {

// 1280 x 720 screen, fov 60: tan(30deg) = 0.577350, aspect 16/9, so at depth
// 10 the view spans x +-10.2640 and y +-5.77350.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Camera& MakeCamera(const Vector3& pos, const Vector3& euler, const Rect& rect = Rect(0, 0, 1, 1)) {
        GameObject& go = GameObject::Create("Camera");
        go.transform().SetPosition(pos);
        go.transform().SetRotation(Quaternion::Euler(euler));
        auto& cam = go.AddComponent<Camera>();
        cam.rect = rect;
        return cam;
    }

    World world_;
};

void ExpectNear(const Vector3& got, const Vector3& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

struct ProjectionCase {
    const char* name;
    Vector3 cameraPos;
    Vector3 cameraEuler;
    Rect rect;
    Vector3 world;
    // x and y are fractions of the camera's own rect, counted from its bottom left; z is the
    // distance along the view direction.
    Vector3 viewport;
    // x and y are pixels of the whole screen, so a camera with a partial rect has its offset
    // included; z is the same depth as in viewport.
    Vector3 screen;
};

TEST_F(CameraTest, WorldPointsProjectToHandComputedViewportAndScreenPoints) {
    const Rect full(0, 0, 1, 1), right(0.5f, 0, 0.5f, 1);
    // Yaw 90 looks along +X with -Z to the right, so that right edge is at z = 3 - 10.264 =
    // -7.264. Pitch 30 from y = 5 meets the ground at z = 10 * cos(30deg) = 8.66025. The right
    // half has aspect 640 / 720, so its half width at depth 10 is 5.132.
    const ProjectionCase cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, full, {0, 0, 10}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, full, {10.2640f, 0, 10}, {1, 0.5f, 10}, {1280, 360, 10}},
        {"bottom edge", {0, 0, 0}, {0, 0, 0}, full, {0, -5.77350f, 10}, {0.5f, 0, 10}, {640, 0, 10}},
        {"upper right quarter", {0, 0, 0}, {0, 0, 0}, full, {2.56600f, 1.44338f, 5}, {0.75f, 0.75f, 5}, {960, 540, 5}},
        {"behind is negative depth", {0, 0, 0}, {0, 0, 0}, full, {0, 0, -4}, {0.5f, 0.5f, -4}, {640, 360, -4}},
        {"turned to +X", {1, 2, 3}, {0, 90, 0}, full, {11, 2, 3}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {"turned to +X, right edge", {1, 2, 3}, {0, 90, 0}, full, {11, 2, -7.2640f}, {1, 0.5f, 10}, {1280, 360, 10}},
        {"pitched down 30", {0, 5, 0}, {30, 0, 0}, full, {0, 0, 8.66025f}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {"right half viewport", {0, 0, 0}, {0, 0, 0}, right, {0, 0, 10}, {0.5f, 0.5f, 10}, {960, 360, 10}},
        {"right half, its right edge", {0, 0, 0}, {0, 0, 0}, right, {5.13200f, 0, 10}, {1, 0.5f, 10}, {1280, 360, 10}},
    };
    for (const auto& c : cases) {
        Camera& cam = MakeCamera(c.cameraPos, c.cameraEuler, c.rect);
        ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.name);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.05f, c.name);
        // The way back is tried only for points in front of the camera, not for the case with
        // negative depth.
        if (c.viewport.z > 0) {
            ExpectNear(cam.ViewportToWorldPoint(c.viewport), c.world, 1e-3f, std::string(c.name) + " (back)");
            ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, 1e-3f, std::string(c.name) + " (back from screen)");
        }
        DestroyImmediate(&cam.gameObject());
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointThroughThePixel) {
    Camera& cam = MakeCamera({0, 1, 0}, {0, 0, 0});
    const Ray centre = cam.ScreenPointToRay({640, 360, 0});
    // The camera stands at z = 0 and its near plane was not set, so this also fixes the default
    // near distance at 0.3.
    ExpectNear(centre.origin, {0, 1, 0.3f}, 1e-5f, "centre origin");
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre direction");
    // Right edge: direction (tan30 * aspect, 0, 1) normalised.
    const Ray edge = cam.ScreenPointToRay({1280, 360, 0});
    // The unnormalised direction is (1.0264, 0, 1) with length 1.4330, which gives 0.716258 and
    // 0.697835.
    ExpectNear(edge.direction, {0.716258f, 0, 0.697835f}, 1e-4f, "edge direction");
    const Ray corner = cam.ViewportPointToRay({0, 0, 0});
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_LT(corner.direction.y, 0);
    // A point on the ray projects back onto the pixel it was cast through.
    ExpectNear(cam.WorldToScreenPoint(edge.GetPoint(20)), {1280, 360, edge.GetPoint(20).z}, 0.05f, "edge round trip");
}

TEST_F(CameraTest, ClipMatrixPutsNearAtMinusOneFarAtPlusOneAndRightPositive) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 1;
    cam.farClipPlane = 100;
    // The view matrix stands on the right, so it is applied to the point first; swapping the two
    // would project before moving into camera space.
    const Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    EXPECT_GT(vp.MultiplyPoint({1, 0, 10}).x, 0.0f);
    EXPECT_GT(vp.MultiplyPoint({0, 1, 10}).y, 0.0f);
    // Same answer as the viewport mapping.
    const Vector3 ndc = vp.MultiplyPoint({2.56600f, 1.44338f, 5});
    // The same point has viewport 0.75 in the projection cases, and 0.75 * 2 - 1 = 0.5.
    EXPECT_NEAR(ndc.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, PixelSizeFollowsTheScreenAndTheViewportRect) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Rect(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(cam.pixelWidth(), 640);
    EXPECT_EQ(cam.pixelHeight(), 360);
    // The offset is 0.25 * 1280 = 320 and 0.5 * 720 = 360, measured from the bottom left.
    EXPECT_EQ(cam.pixelRect(), Rect(320, 360, 640, 360));
    Screen::SetSize(800, 600);
    // The camera was made before the resize, so its sizes must follow the current screen: 800 *
    // 0.5 = 400 wide and 600 * 0.5 = 300 high.
    EXPECT_EQ(cam.pixelWidth(), 400);
    EXPECT_NEAR(cam.aspect(), 400.0f / 300.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0});  // untagged
    Camera& off = MakeCamera({0, 0, 0}, {0, 0, 0});
    off.gameObject().SetTag("MainCamera");
    off.SetEnabled(false);
    Camera& on = MakeCamera({0, 0, 0}, {0, 0, 0});
    on.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &on);
    // Three cameras exist, but the disabled one is not listed.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    on.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The answer follows the current state: enabling an older tagged camera makes it main while
    // the other's object is inactive.
    off.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &off);
}

}  // namespace
}  // namespace sky
