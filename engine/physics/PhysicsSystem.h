#pragma once
// PhysicsSystem: the physics world of one World (world.System<PhysicsSystem>()),
// on Bullet. Each fixed step (the PhysicsStep phase) it:
//   1. syncs code-driven changes into Bullet: colliders and bodies enabled,
//      disabled or changed, transforms moved by code (Transform::version()),
//      scale changes, joints added or removed;
//   2. applies spring joints, then steps Bullet once by the fixed delta;
//   3. writes the poses of moving bodies back to their transforms;
//   4. delivers trigger callbacks, then collision callbacks, buffered during
//      the step (enter, stay every step, exit).
//
// Contact rule. Two colliders can touch (collide, or report a trigger
// overlap) when both are simulated, their layers collide in this world's
// matrix, they do not belong to the same body, and at least one of them
// belongs to a Rigidbody or is a CharacterController. A solid pair (no
// trigger) also needs one non-kinematic body; CharacterController pairs only
// report triggers. A trigger overlap means the shapes interpenetrate; a
// collision touches within 0.01 m or the step pushed on it (Bullet resolves
// an impact the step before the surfaces meet, so the enter carries the
// impact speed and a separation up to that step's closing distance).
// Callbacks go to every component of the collider's object and of its body's
// object (each object once), enabled or not, as long as the object is active
// and not being destroyed; a receiver deactivated or destroyed earlier in the
// same dispatch gets nothing. Pairs are delivered in a stable order (by
// collider creation order); a Collision is valid during its callback (copy it
// to keep it). A pair is only tracked while some component of those objects
// overrides a hook of its kind (trigger or collision), so a receiver added
// to an untracked pair that already touches hears an enter first.
// When a collider leaves the simulation (disabled, its object deactivated or
// destroyed) its pairs end at once: the other side gets the exit inside that
// change (so the leaving collider is still valid in the callback), and the
// collider's own object too when only the collider was disabled.
// A body's colliders all collide with the layer of the body's object;
// queries and reports use each collider's own layer.
//
// Queries (through the Physics facade) sync first, so they see transforms
// moved by code in the same frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

struct btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btTransform;
class btDiscreteDynamicsWorld;

namespace sky {

class CharacterController;
class Collider;
class Collision;
class GameObject;
class Joint;
class Rigidbody;
class Transform;

namespace detail {
struct BulletWorld;
struct ContactState;
struct ContactEvent;
struct ObjectTag;
struct TransformWatch;
class FilteringDispatcher;
class PairFilter;
}  // namespace detail

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    World& world() const { return world_; }

    // Settings (per world). Gravity starts at (0, -9.81, 0); the layer matrix
    // starts from PhysicsLayers::Global().
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    // One fixed step of `dt` seconds (the PhysicsStep phase runs it).
    void Step(float dt);
    // Applies pending changes (moves, enables, shape edits) to Bullet now.
    void SyncTransforms();

    // Every simulated collider (enabled, on an active object), in the order
    // they entered the simulation. Tools bake from these (GetWorldShape,
    // GetWorldTriangles, bounds). Pending changes are applied first.
    void ForEachCollider(const std::function<void(Collider&)>& fn);
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t rigidbodyCount() const { return bodies_.size(); }

    // Queries. Filtering rule: a collider is reported when it is simulated,
    // bit (1 << layer) of its object is set in `layerMask`, and it is not a
    // trigger unless the trigger policy collides (UseGlobal follows
    // queriesHitTriggers()). Hits are sorted nearest first, equal distances
    // by collider creation order.
    // Start-inside rule: a ray does not report a collider it starts inside
    // (mesh colliders are surfaces: their triangles are always hit). A shape
    // cast reports every collider that overlaps the shape at the start with
    // distance 0, point = the cast origin and normal = -direction; they come
    // before the hits found along the way.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction q, RaycastHit* hit);
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                       QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                 const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q,
                 RaycastHit* hit);
    void BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                    const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q,
                    std::vector<RaycastHit>& out);
    // Colliders overlapping the sphere, nearest surface first.
    void OverlapSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q,
                       std::vector<Ref<Collider>>& out);
    bool CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class CharacterController;
    friend class detail::FilteringDispatcher;
    friend class detail::PairFilter;

    struct QueryFilter {
        int layerMask = -1;
        bool hitTriggers = true;
        const btCollisionObject* ignoreObject = nullptr;
        const Rigidbody* ignoreBody = nullptr;
    };
    struct ShapeHit {
        Collider* collider;
        float distance;
        Vector3 point;
        Vector3 normal;
    };
    struct Penetration {
        Collider* collider;
        Vector3 normal;  // out of the other collider, towards the probe
        float depth;     // > 0
    };

    // Registration (from the components' OnEnable / OnDisable).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyFlagsChanged(Rigidbody& rb);
    void BodyShapeChanged(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);

    // Sync. Only what is queued is visited: colliders to (re)bind, transforms
    // that moved since the last sync, bodies with a pending shape or move.
    void QueueRebind(Collider& c);
    void QueueBody(Rigidbody& rb);
    detail::TransformWatch& WatchOf(Transform& t);
    void Watch(Collider& c);
    void Watch(Rigidbody& rb);
    void Unwatch(detail::TransformWatch* w, const Collider* c, const Rigidbody* rb);
    void ApplyBodyMoves(Rigidbody& rb);
    void ResolveAttachments();
    void BindCollider(Collider& c);
    void UnbindCollider(Collider& c);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& rb);
    void RebuildBodyShape(Rigidbody& rb);
    void ReAddBody(Rigidbody& rb);
    void ApplyBodyPose(Rigidbody& rb, const Vector3& position, const Quaternion& rotation, bool teleport);
    void BuildJoint(Joint& j);
    void TearDownJoint(Joint& j);
    void TearDownJointsOf(const Rigidbody& rb);
    void WriteBack();
    void RefreshWriteOrder();
    // Bullet refreshes the bounds of moving objects in its step; a query
    // between a code move and the step refreshes the moved ones first.
    void MarkAabb(btCollisionObject* o) { staleAabbs_.push_back(o); }
    void FlushAabbs();
    void ForgetAabb(const btCollisionObject* o);

    // Filtering.
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) const;
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    bool Accepts(const Collider& c, const QueryFilter& f) const;
    // Broad-phase pass of a query: false only for a lone collider Accepts refuses.
    bool MayAccept(const btBroadphaseProxy* proxy, const QueryFilter& f) const;
    QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction q) const;
    // What a simulated collider's own sweeps meet: solid colliders on the layers
    // its layer collides with, not itself nor its body.
    QueryFilter SolidFilterFor(const Collider& c) const;

    // Contacts.
    void GatherContacts();
    void DispatchContacts();
    void DeliverEvent(const detail::ContactEvent& e);
    void DeliverTrigger(int phase, Collider& a, Rigidbody* aBody, Collider& b, Rigidbody* bBody, bool toA, bool toB);
    void DeliverCollision(int phase, Collider& a, Rigidbody* aBody, Collider& b, Rigidbody* bBody,
                          const detail::ContactEvent* e, bool toA, bool toB);
    void LeaveContacts(Collider& c, Rigidbody* body, bool ownSideToo);
    // Some component of the collider's object or its body's object overrides
    // a hook for this kind of contact (enabled or not: callbacks reach both).
    static bool Heard(const Collider& c, const Rigidbody* body, bool trigger);
    // Some component could hear contacts of this kind of any collider of the
    // Bullet object.
    bool MayBeHeard(const detail::ObjectTag& t, bool trigger) const;
    // The tag with its cached layer and receivers brought up to date.
    const detail::ObjectTag& Fresh(const detail::ObjectTag& t) const;
    static bool ReceiverLive(const GameObject& go);

    // Query helpers.
    void CastShape(const btConvexShape& shape, const btTransform& from, const Vector3& direction, float distance,
                   const QueryFilter& f, bool closestOnly, std::vector<ShapeHit>& out);
    void CollectOverlaps(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                         std::vector<ShapeHit>& out);
    void CollectPenetrations(const btCollisionObject& probe, const QueryFilter& f, std::vector<Penetration>& out);
    void Cast(const btConvexShape& shape, const btTransform& start, const Vector3& direction, float maxDistance,
              const QueryFilter& f, bool closestOnly, std::vector<RaycastHit>& out);
    void RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& f,
                  bool closestOnly, std::vector<RaycastHit>& out);
    void BoxQuery(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                  const Quaternion& orientation, float maxDistance, const QueryFilter& f, bool closestOnly,
                  std::vector<RaycastHit>& out);
    float ClampDistance(const Vector3& origin, float maxDistance) const;
    static void SortHits(std::vector<ShapeHit>& hits);
    static RaycastHit MakeHit(const ShapeHit& h);
    struct ProbeContacts;  // contact-test callback base (PhysicsSystem_Queries.cpp)

    World& world_;
    int phaseCallback_ = 0;
    std::unique_ptr<detail::BulletWorld> bullet_;
    std::unique_ptr<detail::ContactState> contacts_;

    // Components are registered from their OnEnable to their OnDisable (their
    // destructor unregisters too), so these pointers never outlive them.
    std::vector<Collider*> colliders_;   // simulated, registration order
    std::vector<Rigidbody*> bodies_;     // simulated, registration order
    std::vector<Joint*> joints_;         // enabled, registration order
    std::vector<Rigidbody*> writeOrder_; // bodies by hierarchy depth
    std::vector<Collider*> rebind_;      // colliders marked dirty, any order
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<detail::TransformWatch*> moved_;  // null: a watch gone while queued
    std::vector<detail::TransformWatch*> movedSpare_;
    std::unordered_map<const Transform*, std::unique_ptr<detail::TransformWatch>> watches_;
    bool attachmentsDirty_ = false;
    bool writeOrderDirty_ = false;
    std::uint64_t bindings_ = 1;  // grows when colliders join or leave bodies
    std::uint64_t nextRegistration_ = 1;

    std::array<std::uint32_t, 32> matrix_{};
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    float lastStep_ = 0.02f;
    std::vector<ShapeHit> scratchHits_;
    std::vector<btCollisionObject*> staleAabbs_;
};

}  // namespace sky
