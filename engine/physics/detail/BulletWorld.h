#pragma once
// The Bullet objects behind one PhysicsSystem, with the dispatcher and
// broadphase filter that apply the engine's contact rule.
#include <btBulletDynamicsCommon.h>

namespace sky {
class PhysicsSystem;
}

namespace sky::detail {

// Narrow phase and solver ask the full rule (layers included) every step, so
// layer changes and IgnoreLayerCollision take effect without re-adding objects.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsSystem& system)
        : btCollisionDispatcher(config), system_(system) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const PhysicsSystem& system_;
};

// Broad phase: only the parts of the rule that change when objects are re-added.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsSystem& system) : system_(system) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsSystem& system_;
};

struct BulletWorld {
    explicit BulletWorld(const PhysicsSystem& system)
        : dispatcher(&config, system), filter(system), world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PairFilter filter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
};

}  // namespace sky::detail
