// The same scene stepped with the same inputs gives bit-identical poses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

// Runs one busy scene several times, each in a world of its own, and compares a 64-bit hash of the
// final poses. The scene builder collects the bodies in a fixed order, drives them with the same
// inputs at each step and then folds position and rotation into the hash float by float. The hash
// works on bits and not on values, so even a difference in the last place of one float shows.
std::uint64_t Mix(std::uint64_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Bytes are taken by shifting, lowest first, so the result does not depend on the byte order
    // in memory.
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xFFu;
        h *= 1099511628211ull;  // FNV-1a
    }
    return h;
}

// A stack of boxes, balls, a two-part body on a spring, and a kinematic
// sweeper; an explosion at step 100. Returns the hash of every body's pose.
std::uint64_t RunScene(int steps) {
    World world;
    world.SetFrameDelta(0.02f);
    world.CreateScene("Determinism");
    auto object = [](const char* name, const Vector3& at) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go;
    };
    object("ground", Vector3(0, -0.5f, 0)).AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 40));
    std::vector<Rigidbody*> bodies;
    // A pyramid of 4 + 3 + 2 + 1 boxes.
    for (int layer = 0; layer < 4; ++layer)
        for (int i = 0; i < 4 - layer; ++i) {
            // Each layer is shifted by about half a box: the first of layer 1 is at x -0.98,
            // between its supports at -1.5 and -0.45.
            GameObject& box = object("box", Vector3(i * 1.05f + layer * 0.52f - 1.5f, 0.5f + layer * 1.0f, 0));
            box.AddComponent<BoxCollider>();
            bodies.push_back(&box.AddComponent<Rigidbody>());
        }
    for (int i = 0; i < 8; ++i) {
        GameObject& ball = object("ball", Vector3(-3.0f + i * 0.9f, 6.0f + i * 0.3f, 0.3f * i));
        ball.AddComponent<SphereCollider>().SetRadius(0.4f);
        bodies.push_back(&ball.AddComponent<Rigidbody>());
    }
    GameObject& dumbbell = object("dumbbell", Vector3(4, 3, 2));
    bodies.push_back(&dumbbell.AddComponent<Rigidbody>());
    for (float x : {-0.6f, 0.6f}) {
        GameObject& end = GameObject::Create("end", &dumbbell.transform());
        end.transform().SetLocalPosition(Vector3(x, 0, 0));
        end.AddComponent<CapsuleCollider>().SetRadius(0.25f);
    }
    SpringJoint& spring = dumbbell.AddComponent<SpringJoint>();
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor(Vector3(4, 6, 2));
    spring.SetSpring(80);
    spring.SetMaxDistance(1);
    GameObject& sweeper = object("sweeper", Vector3(-8, 0.5f, 0));
    sweeper.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 1, 4));
    Rigidbody& sweeperBody = sweeper.AddComponent<Rigidbody>();
    // Not added to bodies, so it gets no explosion and is not hashed itself; it counts through
    // what it pushes.
    sweeperBody.SetIsKinematic(true);

    for (int s = 0; s < steps; ++s) {
        // Applied before each step: 0.04 m per 0.02 s is 2 m/s, and 300 steps lead it from x -8 to
        // 4.
        sweeperBody.MovePosition(sweeperBody.position() + Vector3(0.04f, 0, 0));
        if (s == 100)
            for (Rigidbody* rb : bodies) rb->AddExplosionForce(40, Vector3(0, 0, -1), 10, 1, ForceMode::Impulse);
        world.Step();
    }
    std::uint64_t h = 14695981039346656037ull;
    // The hash depends on order, so bodies must be visited as they were created.
    for (const Rigidbody* rb : bodies) {
        const Vector3 p = rb->transform().position();
        const Quaternion q = rb->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h = Mix(h, v);
    }
    return h;
}

TEST(DeterminismTest, TheSameSceneAndInputsGiveBitIdenticalPoses) {
    const std::uint64_t first = RunScene(300);
    EXPECT_EQ(RunScene(300), first);
    // One step fewer must change the hash, or equal hashes would prove nothing.
    EXPECT_NE(RunScene(299), first);
    // Pinned: a change here means the simulation's results changed.
    EXPECT_EQ(first, 0x3dfbfc43609cb5b0ull) << "hash " << std::hex << first;
}

}  // namespace
}  // namespace sky::physicstest
