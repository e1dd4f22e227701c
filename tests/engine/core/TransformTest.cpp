#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sky {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TransformTest, ChildPoseComposesWithItsParent) {
    auto& p = GameObject::Create("p").transform();
    auto& c = GameObject::Create("c", &p).transform();
    p.SetPosition({1, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.position(), {3, 0, 0});  // forward of a 90° yaw is +X, scaled by 2
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(c.lossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});
    // Moving the parent moves the child and bumps the child's version.
    const auto v = c.version();
    p.SetPosition({0, 5, 0});
    EXPECT_GT(c.version(), v);
    ExpectNear(c.position(), {2, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    auto& p = GameObject::Create("p").transform();
    p.SetPosition({10, 0, 0});
    auto& a = GameObject::Create("a").transform();
    a.SetPosition({1, 2, 3});
    a.SetParent(&p, true);
    ExpectNear(a.position(), {1, 2, 3});
    ExpectNear(a.localPosition(), {-9, 2, 3});
    auto& b = GameObject::Create("b").transform();
    b.SetPosition({1, 2, 3});
    b.SetParent(&p, false);
    ExpectNear(b.position(), {11, 2, 3});
    EXPECT_EQ(p.childCount(), 2);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &b);
    // A parent cannot become a child of its own descendant.
    p.SetParent(&a);
    EXPECT_EQ(p.parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheChild) {
    auto& off = GameObject::Create("off");
    off.SetActive(false);
    auto& child = GameObject::Create("child");
    child.transform().SetParent(&off.transform());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(TransformTest, RotateTranslateLookAtAndFind) {
    auto& t = GameObject::Create("t").transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 2});  // self space: along the new forward
    ExpectNear(t.position(), {2, 0, 0});
    t.LookAt(Vector3{2, 0, 5});
    ExpectNear(t.forward(), {0, 0, 1});
    auto& a = GameObject::Create("a", &t);
    GameObject::Create("b", &a.transform());
    ASSERT_NE(t.Find("a/b"), nullptr);
    EXPECT_EQ(t.Find("a/b")->gameObject().name(), "b");
    EXPECT_EQ(t.Find("a/c"), nullptr);
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t.position(), {0, 0, -2});
}

}  // namespace
}  // namespace sky
