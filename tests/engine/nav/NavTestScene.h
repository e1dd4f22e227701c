#pragma once
// Small navigation worlds for the nav tests, baked from plain triangle soup.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSystem.h"

namespace sky::navtest {

// Slab whose top face is at height `top`.
inline void AddFloor(NavMeshGeometry& g, const Vector3& center, float sizeX, float sizeZ, float top = 0) {
    g.AddBox(Matrix4x4::identity(), Vector3(center.x, top - 0.5f, center.z), Vector3(sizeX, 1, sizeZ));
}

inline void AddBlock(NavMeshGeometry& g, const Vector3& center, const Vector3& size, bool walkable = false) {
    g.AddBox(Matrix4x4::identity(), center, size, walkable);
}

inline NavMeshData BakeOrFail(const NavMeshGeometry& g, const NavMeshBuildSettings& s = {}) {
    NavMeshData d;
    std::string error;
    EXPECT_TRUE(NavMeshBaker::Bake(g, s, d, error)) << error;
    return d;
}

// 30 x 30 m floor at y = 0 split by a 20 m wall along x at z = 0 (ends at
// x = +-10), plus a separate 6 x 6 m island at x = 30 that no path reaches.
inline NavMeshGeometry WallAndIsland() {
    NavMeshGeometry g;
    AddFloor(g, Vector3(0, 0, 0), 30, 30);
    AddBlock(g, Vector3(0, 1.5f, 0), Vector3(20, 3, 1));
    AddFloor(g, Vector3(30, 0, 0), 6, 6);
    return g;
}

class NavWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetFrameDelta(1.0f / 60.0f);
        instance = world.System<NavMeshSystem>().AddNavMeshData(BakeOrFail(WallAndIsland()));
        ASSERT_TRUE(instance.valid());
    }

    NavMeshAgent& MakeAgent(const Vector3& at, const char* name = "agent") {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }

    // Steps until `done` holds or `seconds` of game time pass; true when it held.
    template <class F>
    bool StepUntil(F done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            if (done()) return true;
        }
        return false;
    }

    NavMeshSystem& nav() { return world.System<NavMeshSystem>(); }

    World world;
    NavMeshInstance instance;
};

inline float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

}  // namespace sky::navtest
