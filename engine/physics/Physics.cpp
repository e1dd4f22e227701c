/*
 * Forwards static calls to the PhysicsSystem of the current world and keeps no state of its own.
 * The overloads differ only in how they pack arguments: a Ray is split into origin and direction,
 * and the hit pointer is null when the caller wants a plain yes or no. The forms that fill a
 * buffer gather the full result in a temporary vector and then copy the leading part. ClosestPoint
 * alone skips the system and asks the collider's shape directly.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace sky {
namespace {

// Copies as many leading elements as fit and returns the number written, not the number found: 5
// hits into a span of 3 return 3, and the last two are dropped. Entries of the span past the
// returned count keep their old contents, and an empty span gives 0.
template <class T>
int CopyOut(const std::vector<T>& all, std::span<T> results) {
    const std::size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

}  // namespace

// Looked up on each call and not cached, so the calls follow whichever world is current at that
// moment.
PhysicsSystem& Physics::system() { return World::CurrentOrDie().System<PhysicsSystem>(); }

Vector3 Physics::gravity() { return system().gravity(); }
void Physics::SetGravity(const Vector3& g) { system().SetGravity(g); }
bool Physics::queriesHitTriggers() { return system().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { system().SetQueriesHitTriggers(value); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { system().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return system().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { system().SyncTransforms(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return system().Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    // The hit moves from the middle of the public parameter list to the end of the system's; keep
    // this in mind when adding an overload.
    return system().Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return system().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return system().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    system().RaycastAll(origin, direction, maxDistance, layerMask, q, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The whole sorted list is gathered before it is cut, which is why a short span ends up with
    // the nearest hits and not just some of them. A return equal to results.size() can mean that
    // more were found.
    return CopyOut(RaycastAll(origin, direction, maxDistance, layerMask, q), results);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
    // The direction is passed at full length and the reach separately: from (0, 0, 0) to (0, 3, 4)
    // the direction is (0, 3, 4) and the distance 5. Equal points give a zero direction and a
    // distance of 0.
    return system().Raycast(start, end - start, Vector3::Distance(start, end), layerMask, q, nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
    return system().Raycast(start, end - start, Vector3::Distance(start, end), layerMask, q, &hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return system().SphereCast(origin, radius, direction, maxDistance, layerMask, q, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    return system().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, q, &hit);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // Collects into a local list, as CopyOut needs the complete result to choose the leading hits.
    system().SphereCastAll(origin, radius, direction, maxDistance, layerMask, q, hits);
    return CopyOut(hits, results);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return system().BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, q, nullptr);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The public form takes orientation after the hit, but the system takes it right after
    // direction, so the arguments are reordered here.
    return system().BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, q, &hit);
}

int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    system().BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, q, hits);
    return CopyOut(hits, results);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> found;
    system().OverlapSphere(position, radius, layerMask, q, found);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Ref<Collider>> results,
                                   int layerMask, QueryTriggerInteraction q) {
    // The results hold no distances, so which colliders are kept when the span is too short
    // depends on the order in which the system lists them.
    return CopyOut(OverlapSphere(position, radius, layerMask, q), results);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    return system().CheckSphere(position, radius, layerMask, q);
}

Vector3 Physics::ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                              const Quaternion& rotation) {
    // Uses a shape made for the given pose, so the collider can be tested at a place where it is
    // not. No layer mask or trigger setting applies. For a mesh the shape returns the nearest
    // surface point.
    return collider.GetShapeAt(position, rotation).ClosestPoint(point);
}

}  // namespace sky
