#pragma once
// Simulation state of the physics components, owned by each component while
// it is registered with its world's PhysicsSystem. Internal to engine/physics.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {
class Collider;
class Rigidbody;
}  // namespace sky

namespace sky::detail {

// What a Bullet collision object stands for (its user pointer points here).
struct ObjectTag {
    Collider* collider = nullptr;  // standalone object: its collider
    Rigidbody* body = nullptr;     // the body object's Rigidbody, or the body a standalone collider is attached to
    bool isBodyObject = false;     // the object is a Rigidbody's btRigidBody
    bool trigger = false;
    bool character = false;
    bool dynamic = false;          // a non-kinematic body object
    bool bodyish() const { return body != nullptr || character; }
    // Found from the objects' state, as of GameObject::contactEpoch() and the
    // system's binding count: the layer contacts use, and whether some
    // component could hear this object's contacts.
    mutable std::uint64_t seenEpoch = 0, seenBindings = 0;
    mutable int layer = 0;
    mutable bool heardTriggers = false, heardCollisions = false;
};

inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Local pose of a collider's shape relative to the transform of its body,
// composed from local transform values (so it does not drift while the body moves).
struct ChainPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    bool operator==(const ChainPose& o) const {
        return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
               rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
               rotation.w == o.rotation.w && scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z;
    }
};

// A Bullet shape and the mesh data behind it (a triangle mesh shape refers
// to the arrays; members are declared so the shape goes first).
struct ShapeStore {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btCollisionShape> shape;
};

// Follows one transform that carries simulated colliders or a body: a move
// queues it once for the next sync, so a sync visits only what moved.
struct TransformWatch final : TransformWatcher {
    static constexpr std::size_t kNotQueued = ~std::size_t{0};
    Transform* transform = nullptr;
    std::vector<TransformWatch*>* queue = nullptr;  // the system's moved list
    std::size_t slot = kNotQueued;                  // index in the queue
    std::vector<Collider*> colliders;               // simulated, on this transform
    Rigidbody* body = nullptr;
    void OnTransformMoved(Transform&) override {
        if (slot != kNotQueued) return;
        slot = queue->size();
        queue->push_back(this);
    }
};

struct ColliderSim {
    enum class Mode { Unbound, Standalone, Member, Excluded };
    Mode mode = Mode::Unbound;
    bool dirty = true;                 // rebind at the next sync
    std::uint64_t version = ~0ull;     // transform version last synced
    std::uint64_t registration = 0;    // registration order (stable iteration)
    Vector3 scale = Vector3::one();    // lossy scale the shape was built with
    std::unique_ptr<ShapeStore> store;
    std::unique_ptr<btCollisionObject> object;  // standalone
    ObjectTag tag;
    Rigidbody* body = nullptr;         // attached (registered) body
    ChainPose chain;                   // member: pose relative to the body's transform
    bool kinematic = false;            // standalone moved by code or attached to a body
    bool queued = false;               // in the system's rebind list
    TransformWatch* watch = nullptr;
};

struct BodySim {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> members;    // solid colliders, in compound child order
    std::vector<std::unique_ptr<ShapeStore>> retired;  // shapes of members that left, freed at the next rebuild
    bool direct = false;               // the single member's shape is the body's shape
    bool shapeDirty = true;
    bool inWorld = false;
    std::uint64_t version = ~0ull;
    std::uint64_t registration = 0;
    int depth = 0;                     // hierarchy depth, parents are written back first
    ObjectTag tag;
    Vector3 com = Vector3::zero();     // centre of mass in use, body-local
    Vector3 scale = Vector3::one();
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool writeKinematic = false;       // a kinematic move this step: write the pose back
    btVector3 preLinear{0, 0, 0};      // velocities before the step (contact reports)
    btVector3 preAngular{0, 0, 0};
    bool queued = false;               // in the system's pending-body list
    TransformWatch* watch = nullptr;
};

struct JointSim {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;  // null: anchored to the world
    bool built = false;
    bool dirty = true;
    bool ignoring = false;   // collisions between a and b switched off by this joint
    std::uint64_t registration = 0;
    bool warned = false;
};

}  // namespace sky::detail
