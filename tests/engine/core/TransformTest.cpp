#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// World caches are invalidated lazily; every read must still see every write
// made above it, and versions and watchers must follow every move.
struct RecordingWatcher final : TransformWatcher {
    std::vector<Transform*> moved;
    void OnTransformMoved(Transform& t) override { moved.push_back(&t); }
    bool Saw(const Transform& t) const { return std::find(moved.begin(), moved.end(), &t) != moved.end(); }
};

// The world position composed from local poses, with no cache.
Vector3 FreshPosition(const Transform& t) {
    Vector3 p = Vector3::zero();
    for (const Transform* a = &t; a; a = a->parent())
        p = a->localPosition() + a->localRotation() * Vector3::Scale(a->localScale(), p);
    return p;
}
Quaternion FreshRotation(const Transform& t) {
    Quaternion q = Quaternion::identity();
    for (const Transform* a = &t; a; a = a->parent()) q = a->localRotation() * q;
    return q;
}

TEST_F(TransformTest, ReadsAfterWritesAnywhereAboveAreFresh) {
    // Each case: a chain root -> mid -> leaf, a read pattern, then a write
    // above the leaf that the next read must see.
    auto& root = GameObject::Create("root").transform();
    auto& mid = GameObject::Create("mid", &root).transform();
    auto& leaf = GameObject::Create("leaf", &mid).transform();
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.position(), {0, 0, 1});
    mid.SetLocalPosition({1, 0, 0});      // mid dirty, leaf dirty
    root.SetLocalPosition({0, 2, 0});     // stops at mid: already dirty
    ExpectNear(leaf.position(), {1, 2, 1});
    ExpectNear(mid.position(), {1, 2, 0});
    // The parent moved after only the parent was read: the child must follow.
    root.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(mid.position(), {0, 2, -1});
    root.SetLocalPosition({0, 3, 0});
    ExpectNear(leaf.position(), {1, 3, -1});
    // Writes to a dirty child, then to its clean ancestor.
    leaf.SetLocalPosition({0, 0, 2});
    root.SetLocalPosition({0, 4, 0});
    ExpectNear(leaf.position(), {2, 4, -1});
}

TEST_F(TransformTest, DeepChainFollowsEveryMoveOfItsRoot) {
    auto& root = GameObject::Create("root").transform();
    Transform* t = &root;
    for (int i = 0; i < 300; ++i) {
        t = &GameObject::Create("link", t).transform();
        t->SetLocalPosition({0, 1, 0});
    }
    Transform& leaf = *t;
    RecordingWatcher w;
    leaf.SetWatcher(&w);
    for (int i = 0; i < 4; ++i) {
        const auto v = leaf.version();
        root.SetLocalPosition({static_cast<float>(i), 0, 0});
        if (i % 2 == 0) ExpectNear(leaf.position(), {static_cast<float>(i), 300, 0});
        EXPECT_GT(leaf.version(), v);
        EXPECT_EQ(w.moved.size(), static_cast<std::size_t>(i + 1));
    }
    leaf.SetWatcher(nullptr);
}

TEST_F(TransformTest, ReparentedSubtreesFollowTheirNewAncestors) {
    auto& a = GameObject::Create("a").transform();
    auto& b = GameObject::Create("b").transform();
    auto& branch = GameObject::Create("branch", &a).transform();
    auto& watched = GameObject::Create("watched", &branch).transform();
    RecordingWatcher w;
    watched.SetWatcher(&w);
    b.SetPosition({10, 0, 0});
    ExpectNear(watched.position(), Vector3::zero());  // every cache clean
    branch.SetParent(&b, false);                       // under a dirty-free, unwatched parent
    ExpectNear(watched.position(), {10, 0, 0});
    w.moved.clear();
    b.SetPosition({20, 0, 0});
    EXPECT_TRUE(w.Saw(watched));
    ExpectNear(watched.position(), {20, 0, 0});
    // The old parent no longer reaches it.
    w.moved.clear();
    a.SetPosition({5, 5, 5});
    EXPECT_FALSE(w.Saw(watched));
    // A watcher cleared is not told again; another one set below a dirty
    // ancestor is.
    watched.SetWatcher(nullptr);
    b.SetPosition({21, 0, 0});
    EXPECT_TRUE(w.moved.empty());
    b.SetPosition({22, 0, 0});  // b and its subtree are dirty now
    watched.SetSystemWatcher(&w);
    b.SetPosition({23, 0, 0});
    EXPECT_TRUE(w.Saw(watched));
    ExpectNear(watched.position(), {23, 0, 0});
    watched.SetSystemWatcher(nullptr);
}

TEST_F(TransformTest, InactiveSubtreesAreRightWhenActivatedAgain) {
    auto& root = GameObject::Create("root").transform();
    auto& body = GameObject::Create("body", &root);
    auto& bone = GameObject::Create("bone", &body.transform()).transform();
    bone.SetLocalPosition({0, 1, 0});
    ExpectNear(bone.position(), {0, 1, 0});
    body.SetActive(false);
    for (int i = 1; i <= 3; ++i) root.SetPosition({static_cast<float>(i), 0, 0});
    body.SetActive(true);
    ExpectNear(bone.position(), {3, 1, 0});
}

// A specialised transform (the UI's rect) replaces the plain one when added.
class SpecialTransform : public Transform {};

TEST_F(TransformTest, ASpecialisedTransformKeepsItsChildrenFollowing) {
    // The replaced transform's children already cached their poses; one
    // carries a watcher.
    auto& parent = GameObject::Create("parent");
    auto& plain = GameObject::Create("plain", &parent.transform()).transform();
    auto& watched = GameObject::Create("watched", &parent.transform()).transform();
    plain.SetLocalPosition({0, 1, 0});
    watched.SetLocalPosition({0, 2, 0});
    RecordingWatcher w;
    watched.SetWatcher(&w);
    ExpectNear(plain.position(), {0, 1, 0});
    ExpectNear(watched.position(), {0, 2, 0});
    auto& special = parent.AddComponent<SpecialTransform>();
    w.moved.clear();
    special.SetLocalPosition({4, 0, 0});
    EXPECT_TRUE(w.Saw(watched));
    ExpectNear(plain.position(), {4, 1, 0});
    ExpectNear(watched.position(), {4, 2, 0});
    watched.SetWatcher(nullptr);
}

TEST_F(TransformTest, RandomEditsMatchAnUncachedPoseAndReachEveryWatcher) {
    // Random writes, reads, re-parenting, activation and watcher changes on a
    // small forest, checked against poses composed from scratch: versions
    // grow exactly for the moved subtree, watchers hear exactly it.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&] { return static_cast<float>(pick(9) - 4); };
    std::vector<Transform*> nodes;
    for (int i = 0; i < 40; ++i) {
        Transform* parent = i < 3 ? nullptr : nodes[static_cast<std::size_t>(pick(i))];
        nodes.push_back(&GameObject::Create("n", parent).transform());
    }
    RecordingWatcher w;
    std::vector<bool> watched(nodes.size(), false);
    for (int step = 0; step < 3000; ++step) {
        Transform& t = *nodes[static_cast<std::size_t>(pick(40))];
        std::vector<std::uint64_t> before;
        for (Transform* n : nodes) before.push_back(n->version());
        w.moved.clear();
        bool moved = true;
        switch (pick(8)) {
            case 0: t.SetLocalPosition({coord(), coord(), coord()}); break;
            case 1: t.SetLocalRotation(Quaternion::Euler(coord() * 20, coord() * 20, 0)); break;
            case 2: t.SetPosition({coord(), coord(), coord()}); break;
            case 3: {
                Transform* to = pick(4) == 0 ? nullptr : nodes[static_cast<std::size_t>(pick(40))];
                if ((to && to->IsChildOf(t)) || to == t.parent()) moved = false;
                t.SetParent(to, pick(2) == 0);
                break;
            }
            case 4: t.gameObject().SetActive(!t.gameObject().activeSelf()); moved = false; break;
            case 5: {  // watch it through either slot, or stop watching it
                const auto k = static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), &t) - nodes.begin());
                watched[k] = !watched[k];
                t.SetWatcher(nullptr);
                t.SetSystemWatcher(nullptr);
                if (watched[k] && pick(2) == 0) t.SetWatcher(&w);
                else if (watched[k]) t.SetSystemWatcher(&w);
                moved = false;
                break;
            }
            default: {  // reads
                for (int r = 0; r < 3; ++r) {
                    Transform& q = *nodes[static_cast<std::size_t>(pick(40))];
                    ExpectNear(q.position(), FreshPosition(q));
                    EXPECT_NEAR(Quaternion::Angle(q.rotation(), FreshRotation(q)), 0.0f, 0.05f);
                }
                moved = false;
            }
        }
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const bool inMoved = moved && nodes[k]->IsChildOf(t);
            if (inMoved) {
                EXPECT_GT(nodes[k]->version(), before[k]) << "step " << step;
            } else {
                EXPECT_EQ(nodes[k]->version(), before[k]) << "step " << step;
            }
            if (watched[k]) {
                EXPECT_EQ(w.Saw(*nodes[k]), inMoved) << "step " << step;
            }
        }
        if (HasFailure()) break;
    }
    for (Transform* n : nodes) { n->SetWatcher(nullptr); n->SetSystemWatcher(nullptr); }
    for (Transform* n : nodes) ExpectNear(n->position(), FreshPosition(*n));
}

}  // namespace
}  // namespace sky
