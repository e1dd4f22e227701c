/*
 * Gives each physics test its own world with a loaded layer table and a frame length that makes
 * one frame equal one simulation step. Tests place named objects through the static helpers,
 * advance the world with Step, then read what happened from a log shared by all recording
 * components. Because that log is static and outlives the world, a test that checks it has to
 * clear it first.
 */
#pragma once
// Small worlds for the physics tests: one fixed step (0.02 s) per frame,
// helpers to make bodies and colliders, and a component that records the
// contact callbacks it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sky::physicstest {

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        // The shipped layer table, wherever the tests run from.
        static const bool loaded = PhysicsLayers::Global().LoadFile(SKYCASTER_SOURCE_DIR "/assets/physics/layers.json");
        // The table is loaded once per process through the static local, but its result is checked
        // for each test, so a failed load shows in all of them.
        EXPECT_TRUE(loaded);
        world.SetFrameDelta(0.02f);
        world.CreateScene("Test");
    }
    PhysicsSystem& physics() { return world.System<PhysicsSystem>(); }
    void Step(int frames = 1) { world.StepFrames(frames); }

    static GameObject& Object(const std::string& name, const Vector3& at, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        // Set after parenting and in world space, so `at` means the same place with or without a
        // parent.
        go.transform().SetPosition(at);
        return go;
    }
    static BoxCollider& Box(const std::string& name, const Vector3& at, const Vector3& size, Transform* parent = nullptr) {
        BoxCollider& b = Object(name, at, parent).AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    }
    static SphereCollider& Ball(const std::string& name, const Vector3& at, float radius, Transform* parent = nullptr) {
        SphereCollider& s = Object(name, at, parent).AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    // A 20 x 1 x 20 static slab whose top is at y = 0.
    static BoxCollider& Ground() { return Box("ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20)); }
    // A collider is static until it gets a body here. The body is dynamic unless the caller then
    // makes it kinematic.
    static Rigidbody& Body(Collider& c, float mass = 1.0f) {
        Rigidbody& rb = c.gameObject().AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }

    World world;
};

// Records every contact callback as "<object>:<Hook>:<other object>".
class ContactLog : public MonoBehaviour {
public:
    // One list for all instances keeps the order of callbacks across different objects, which a
    // list per component would lose.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::vector<Collision> collisions;  // copies of what OnCollision* received

protected:
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }

private:
    void Add(const char* hook, const std::string& other) { Lines().push_back(gameObject().name() + ":" + hook + ":" + other); }
    void Record(const char* hook, const Collision& c) {
        collisions.push_back(c);
        // A collision can arrive without a collider; "?" then stands in for the name, so the
        // callback is still recorded.
        Add(hook, c.collider() ? c.collider()->gameObject().name() : "?");
    }
};

// Lines containing `fragment`.
inline std::vector<std::string> LogWith(const std::string& fragment) {
    // Plain substring match in log order: "Enter" finds trigger and collision enters, while "V:"
    // finds what V received.
    std::vector<std::string> out;
    for (const auto& l : ContactLog::Lines())
        if (l.find(fragment) != std::string::npos) out.push_back(l);
    return out;
}

}  // namespace sky::physicstest
