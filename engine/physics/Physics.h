/*
 * Gives game code one static entry point for rays, swept shapes, overlap tests and the physics
 * settings, with no object to create or hold. Default arguments cover the common call: unlimited
 * distance, the global trigger setting and a preset layer mask. The casts and CheckSphere leave
 * out layer 2 by default, while the OverlapSphere forms take in all layers. Overloads with a
 * RaycastHit& report what was hit, and those without one only whether something was.
 */
#pragma once
// Physics: queries and settings of the current world's PhysicsSystem (see
// PhysicsSystem.h for the filtering rule, the start-inside rule and the
// contact rule). Hits are sorted nearest first; the NonAlloc forms fill the
// caller's buffer with the nearest hits that fit and return their count.
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace sky {

// Declared only, which is enough for the references and Ref types below and spares callers the
// full headers.
class Collider;
class PhysicsSystem;

class Physics {
public:
    // -1 has all bits set, so the mask contains each layer.
    static constexpr int AllLayers = -1;
    // A mask, not a layer number: the bit of layer 2, which is 4.
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // All bits except bit 2 (~4 is -5). To reach colliders on layer 2, pass AllLayers or a mask
    // that contains it.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // The reference belongs to the world that is current at the call, so fetch it again after a
    // change of world.
    static PhysicsSystem& system();

    // Returned by value, so editing the result changes nothing; use SetGravity.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Takes layer numbers, not masks. With two arguments it turns the pair off; pass false to let
    // the layers collide again.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();

    // The number after direction is the distance, not the mask. Raycast(o, d, 8) looks 8 units
    // ahead with the default mask; to give a mask, give maxDistance first.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Read `hit` only when the call returns true.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Returns a new vector on each call, empty when nothing is hit.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The caller owns the buffer and it is never resized. Read only as many entries as the
    // returned count, since later ones may be left from an earlier call.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A ray from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Takes no maxDistance, as the distance between the two points sets the reach.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The radius comes before the direction here, but after the whole ray in the Ray form.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Orientation stands before maxDistance, so limiting the distance means giving the orientation
    // too, as in BoxCast(c, h, d, Quaternion::identity(), 10). Half extents of (1, 1, 1) make a
    // box 2 units wide.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        const Quaternion& orientation = Quaternion::identity(), float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::identity(), float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The buffer rules of RaycastNonAlloc hold here too.
    static int BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                               std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::identity(),
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The default mask is AllLayers and not the one the casts use, so colliders on layer 2 are
    // included.
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Its default mask leaves out layer 2, unlike OverlapSphere's. With defaults, a sphere
    // touching only a layer 2 collider gives false here while OverlapSphere can list it; pass the
    // same mask to both when the answers must agree.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Nearest point of `collider` to `point` with the collider's transform
    // placed at position / rotation; `point` itself when inside.
    static Vector3 ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                                const Quaternion& rotation);
};

}  // namespace sky
