// PhysicsSystem: ray casts, shape casts and overlaps.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::FromBt;
using detail::TagOf;
using detail::ToBt;

namespace {

// A fifth of the smallest half extent, at most 0.04, so that thin boxes get a margin well below
// their thickness: (0.5, 0.1, 0.5) gives 0.02, (1, 1, 1) gives 0.04.
btScalar BoxMargin(const btVector3& he) { return std::min(0.04f, 0.2f * std::min({he.x(), he.y(), he.z()})); }

bool IsMesh(const Collider& c) { return c.GetWorldShape().type == ColliderShape::Type::Mesh; }

// The nearest of the hits into `hit` (when given); false when there is none.
bool TakeNearest(const std::vector<RaycastHit>& hits, RaycastHit* hit) {
    // Takes the front entry, so the hits must already be sorted by distance. Without hits the
    // caller's `hit` is left as it was.
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

// Broadphase pass of every query: an object of ours that the query does not ignore.
bool QueryCandidate(const btBroadphaseProxy* proxy, const btCollisionObject* ignore) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects without a tag are passed over. A null `ignore` excludes nothing.
    return TagOf(o) && o != ignore;
}

}  // namespace

// A contact test of a probe object against the world.
struct PhysicsSystem::ProbeContacts : btCollisionWorld::ContactResultCallback {
    PhysicsSystem* sys;
    const QueryFilter* filter;
    const btCollisionObject* probe;

    ProbeContacts(PhysicsSystem& s, const QueryFilter& f, const btCollisionObject& p)
        : sys(&s), filter(&f), probe(&p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryCandidate(proxy, filter->ignoreObject) && sys->MayAccept(proxy, *filter);
    }
    // The collider on the other side of a result, or null when the filter drops it;
    // `probeFirst` tells whether the probe is the first object of the result.
    Collider* Other(const btCollisionObjectWrapper* w0, int index0, const btCollisionObjectWrapper* w1, int index1,
                    bool& probeFirst) const {
        // Bullet may pass the probe as either object of the pair, so the side is found by
        // comparing pointers.
        probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        // A negative index names no part of the shape; the wrapper's own index then picks the
        // collider within the object.
        if (index < 0) index = other->m_index;
        Collider* c = sys->ColliderOf(other->getCollisionObject(), index);
        return c && sys->Accepts(*c, *filter) ? c : nullptr;
    }
};

PhysicsSystem::QueryFilter PhysicsSystem::MakeFilter(int layerMask, QueryTriggerInteraction q) const {
    QueryFilter f;
    f.layerMask = layerMask;
    // UseGlobal defers to the system-wide setting; a value other than Collide and UseGlobal leaves
    // triggers out.
    f.hitTriggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    return f;
}

// Builds the filter for what c itself would bump into: the collision matrix row of its layer
// serves as the layer mask, and triggers are left out. c must be in the simulation, since sim_ is
// used unchecked.
PhysicsSystem::QueryFilter PhysicsSystem::SolidFilterFor(const Collider& c) const {
    QueryFilter f;
    f.layerMask = static_cast<int>(matrix_[std::clamp(c.gameObject().layer(), 0, 31)]);
    f.hitTriggers = false;
    // The object is skipped in the broadphase; the body below also rules out colliders that belong
    // to it but are reached through another object.
    f.ignoreObject = c.sim_->object.get();
    f.ignoreBody = c.sim_->body;
    return f;
}

// The final word on a single collider, used both by the early object test in MayAccept and by the
// result callbacks. A collider that passes has a sim_, which CollectPenetrations relies on.
bool PhysicsSystem::Accepts(const Collider& c, const QueryFilter& f) const {
    if (!c.sim_) return false;
    const auto mode = c.sim_->mode;
    if (mode != detail::ColliderSim::Mode::Standalone && mode != detail::ColliderSim::Mode::Member) return false;
    const int layer = c.gameObject().layer();
    // The range test comes first because a shift by 32 or more is undefined. With mask 5 (binary
    // 101), layer 2 passes and layer 1 does not.
    if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(f.layerMask) >> layer) & 1u)) return false;
    if (c.sim_->tag.trigger && !f.hitTriggers) return false;
    // The null test matters: colliders without a body have a null body too, and a filter with no
    // ignoreBody would otherwise drop them.
    if (f.ignoreBody && c.sim_->body == f.ignoreBody) return false;
    return true;
}

// An object none of whose colliders the filter accepts (a lone collider, or
// every solid member of a body) is dropped before Bullet's narrow phase;
// the colliders a body's hits name are still filtered one by one.
bool PhysicsSystem::MayAccept(const btBroadphaseProxy* proxy, const QueryFilter& f) const {
    const detail::ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Where the tag, collider or body cannot be told, the answer is true: this test may let too
    // much through, as the callbacks filter again, but must not lose a hit.
    if (!tag) return true;
    if (!tag->isBodyObject) return !tag->collider || Accepts(*tag->collider, f);
    const detail::BodySim* body = tag->body ? tag->body->sim_.get() : nullptr;
    if (!body) return true;
    return std::any_of(body->members.begin(), body->members.end(),
                       [&](const Collider* c) { return c && Accepts(*c, f); });
}

float PhysicsSystem::ClampDistance(const Vector3& origin, float maxDistance) const {
    // Written as a negation so that NaN also ends as 0, which the callers take as no cast.
    if (!(maxDistance > 0)) return 0;
    // An unbounded cast ends past the farthest corner of the world's bounds,
    // which keeps Bullet's hit fractions precise.
    btVector3 lo, hi;
    bullet_->broadphase.getBroadphaseAabb(lo, hi);
    float far = 0;
    // The three bits of k choose low or high per axis: k = 5 (binary 101) is the corner with high
    // x, low y and high z.
    for (int k = 0; k < 8; ++k) {
        const btVector3 corner((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(), (k & 4) ? hi.z() : lo.z());
        far = std::max(far, (corner - ToBt(origin)).length());
    }
    // With bounds of ±10 on each axis and the origin at the centre, the far corner is about 17.3
    // away, so an infinite cast becomes about 18.3 while a cast of 5 stays 5. The extra unit puts
    // the end beyond the corner.
    return std::min(maxDistance, far + 1.0f);
}

void PhysicsSystem::SortHits(std::vector<ShapeHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const ShapeHit& a, const ShapeHit& b) {
        // Equal distances fall back to the instance id, so ties come out in a repeatable order.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

RaycastHit PhysicsSystem::MakeHit(const ShapeHit& h) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider_ = Ref<Collider>(h.collider);
    return hit;
}

// ---- Rays ----------------------------------------------------------------------------------

void PhysicsSystem::RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& f,
                             bool closestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    // Pending transform changes and bounds are brought up to date before the world is asked.
    // ClampDistance reads the broadphase bounds, so this has to come before it too.
    SyncTransforms();
    FlushAabbs();
    const Vector3 dir = direction.normalized();
    // A direction that normalizes to zero finds nothing; out was already cleared.
    if (dir == Vector3::zero()) return;
    const float length = ClampDistance(origin, maxDistance);
    if (length <= 0) return;

    struct Callback : btCollisionWorld::RayResultCallback {
        PhysicsSystem* sys;
        const QueryFilter* filter;
        bool closestOnly;
        float length;
        Vector3 origin, dir;
        std::vector<ShapeHit>* hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryCandidate(proxy, filter->ignoreObject) && sys->MayAccept(proxy, *filter);
        }
        // The returned fraction tells Bullet how far the rest of the ray still matters. Returning
        // the unchanged m_closestHitFraction ignores a hit, or keeps it while leaving the search
        // open for others.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = sys->ColliderOf(r.m_collisionObject, child);
            if (!c || !sys->Accepts(*c, *filter)) return m_closestHitFraction;
            // A ray starting inside (or on) a solid shape does not report it,
            // whatever Bullet makes of it.
            if (!IsMesh(*c)) {
                if (r.m_hitFraction <= 0) return m_closestHitFraction;
                // The closest point of a solid shape to a point inside it is that point itself, so
                // an exact match means the ray starts inside or on the surface. Meshes are exempt
                // from this test.
                const Vector3 p = c->ClosestPoint(origin);
                if (p.x == origin.x && p.y == origin.y && p.z == origin.z) return m_closestHitFraction;
            }
            // A normal given in the object's space is turned by the object's rotation first.
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The fraction refers to the clamped length, not to maxDistance: 0.25 of a ray of 20
            // is a distance of 5.
            const float d = r.m_hitFraction * length;
            hits->push_back(ShapeHit{c, d, origin + dir * d, FromBt(n).normalized()});
            if (!closestOnly) return m_closestHitFraction;
            // Shortens the ray to this hit so that Bullet can leave out whatever lies farther.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
    } cb;
    // A member buffer reused between ray queries to avoid allocating, so a second RayQuery must
    // not start while this one is still reading it.
    std::vector<ShapeHit>& hits = scratchHits_;
    hits.clear();
    cb.sys = this;
    cb.filter = &f;
    cb.closestOnly = closestOnly;
    cb.length = length;
    cb.origin = origin;
    cb.dir = dir;
    cb.hits = &hits;
    bullet_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    SortHits(hits);
    // In closest-only mode the list can still hold several hits, as one at 8 may be reported
    // before one at 3. Sorting puts the nearest in front, and the rest is cut.
    if (closestOnly && hits.size() > 1) hits.resize(1);
    for (const ShapeHit& h : hits) out.push_back(MakeHit(h));
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction q, RaycastHit* hit) {
    std::vector<RaycastHit> hits;
    RayQuery(origin, direction, maxDistance, MakeFilter(layerMask, q), true, hits);
    return TakeNearest(hits, hit);
}

void PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    RayQuery(origin, direction, maxDistance, MakeFilter(layerMask, q), false, out);
}

// ---- Overlaps ----------------------------------------------------------------------------

void PhysicsSystem::CollectOverlaps(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                                    std::vector<ShapeHit>& out) {
    // The probe lives on the stack and is not added to the world; contactTest just needs an object
    // that carries shape and pose. The shape is borrowed, and the const_cast is there because the
    // setter takes a non-const pointer.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    struct Callback : ProbeContacts {
        using ProbeContacts::ProbeContacts;
        std::vector<ShapeHit>* out = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Touching at exactly 0 counts as an overlap here, unlike in CollectPenetrations.
            if (cp.getDistance() > 0) return 0;
            bool probeFirst = false;
            Collider* c = Other(w0, index0, w1, index1, probeFirst);
            if (!c) return 0;
            // `distance` holds the deepest penetration (negative) for now.
            for (ShapeHit& h : *out)
                if (h.collider == c) {
                    // Several contact points with one collider become one entry with the deepest
                    // value: -0.02 and then -0.05 leave -0.05.
                    h.distance = std::min(h.distance, cp.getDistance());
                    return 0;
                }
            // Point and normal are left at zero; Cast fills them in for overlaps at its start, and
            // OverlapSphere does not need them.
            out->push_back(ShapeHit{c, cp.getDistance(), Vector3::zero(), Vector3::zero()});
            return 0;
        }
    } cb(*this, f, probe);
    cb.out = &out;
    bullet_->world.contactTest(&probe, cb);
}

void PhysicsSystem::CollectPenetrations(const btCollisionObject& probe, const QueryFilter& f,
                                        std::vector<Penetration>& out) {
    struct Callback : ProbeContacts {
        using ProbeContacts::ProbeContacts;
        std::vector<Penetration>* out = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Mere touching is no penetration. Unlike CollectOverlaps, this adds one entry per
            // contact point, so a collider may appear more than once in out.
            if (cp.getDistance() >= 0) return 0;
            bool probeFirst = false;
            Collider* c = Other(w0, index0, w1, index1, probeFirst);
            if (!c) return 0;
            // Only what does not give way: dynamic bodies are pushed by the character instead.
            if (c->sim_->body && !c->sim_->body->isKinematic()) return 0;
            // Bullet's normal points towards the first object, so it is flipped when the probe is
            // second; the result points from the collider to the probe, the way out. The depth is
            // stored as positive: a distance of -0.03 becomes 0.03.
            const Vector3 n = FromBt(cp.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f);
            out->push_back(Penetration{c, n, -cp.getDistance()});
            return 0;
        }
    } cb(*this, f, probe);
    cb.out = &out;
    bullet_->world.contactTest(const_cast<btCollisionObject*>(&probe), cb);
}

void PhysicsSystem::OverlapSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q,
                                  std::vector<Ref<Collider>>& out) {
    out.clear();
    // Negative and NaN radii give an empty result. Zero is allowed and becomes a tiny sphere, in
    // effect a point test.
    if (!(radius >= 0)) return;
    SyncTransforms();
    FlushAabbs();
    btSphereShape sphere(std::max(radius, 1e-4f));
    std::vector<ShapeHit> hits;
    CollectOverlaps(sphere, ToBt(position, Quaternion::identity()), MakeFilter(layerMask, q), hits);
    // Nearest surface first: the distance from the centre to the collider.
    for (ShapeHit& h : hits) h.distance = std::max(0.0f, radius + h.distance);
    // With radius 2 and a deepest penetration of -0.5 the surface is 1.5 from the centre.
    // Penetration deeper than the radius is held at 0, and such colliders are ordered by instance
    // id.
    SortHits(hits);
    for (const ShapeHit& h : hits) out.emplace_back(h.collider);
}

// Runs the full overlap query and asks whether it found something, so it costs as much as
// OverlapSphere.
bool PhysicsSystem::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> found;
    OverlapSphere(position, radius, layerMask, q, found);
    return !found.empty();
}

// ---- Shape casts -------------------------------------------------------------------------

void PhysicsSystem::CastShape(const btConvexShape& shape, const btTransform& from, const Vector3& direction,
                              float distance, const QueryFilter& f, bool closestOnly, std::vector<ShapeHit>& out) {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        PhysicsSystem* sys;
        const QueryFilter* filter;
        bool closestOnly;
        float length;
        Vector3 dir;
        const std::vector<ShapeHit>* skip;
        std::vector<ShapeHit>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryCandidate(proxy, filter->ignoreObject) && sys->MayAccept(proxy, *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = sys->ColliderOf(r.m_hitCollisionObject, child);
            if (!c || !sys->Accepts(*c, *filter)) return m_closestHitFraction;
            // A shape that already overlaps a collider at the start may be reported against it
            // again by the sweep; such hits are dropped so the collider is not listed twice.
            for (const ShapeHit& s : *skip)
                if (s.collider == c) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            Vector3 normal = FromBt(n).normalized();
            // Makes the normal face against the motion, whichever side Bullet reported.
            if (Vector3::Dot(normal, dir) > 0) normal = -normal;
            out->push_back(ShapeHit{c, r.m_hitFraction * length, FromBt(r.m_hitPointLocal), normal});
            if (!closestOnly) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } cb;
    // On entry out holds the overlaps found at the start. They are copied because the callback
    // needs them as a fixed list for the whole sweep.
    const std::vector<ShapeHit> skip(out);  // already reported at the start
    cb.sys = this;
    cb.filter = &f;
    cb.closestOnly = closestOnly;
    cb.length = distance;
    cb.dir = direction;
    cb.skip = &skip;
    std::vector<ShapeHit> found;
    cb.out = &found;
    // The target pose keeps the rotation and moves just the origin, so the shape slides without
    // turning. direction must have unit length, or the fraction times distance would not be the
    // distance travelled.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(direction * distance));
    bullet_->world.convexSweepTest(&shape, from, to, cb, 0);
    // Sorted apart from the start overlaps and appended after them, which keeps out in order as
    // those have distance 0.
    SortHits(found);
    if (closestOnly && found.size() > 1) found.resize(1);
    out.insert(out.end(), found.begin(), found.end());
}

void PhysicsSystem::Cast(const btConvexShape& shape, const btTransform& start, const Vector3& direction,
                         float maxDistance, const QueryFilter& f, bool closestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    SyncTransforms();
    FlushAabbs();
    const Vector3 dir = direction.normalized();
    const Vector3 origin = FromBt(start.getOrigin());
    // Start-inside rule: overlaps at the start are hits at distance 0.
    std::vector<ShapeHit> hits;
    // Overlaps are gathered before direction and distance are looked at, so a cast with zero
    // direction or zero length still reports what the shape touches where it stands.
    CollectOverlaps(shape, start, f, hits);
    for (ShapeHit& h : hits) {
        h.distance = 0;
        // There is no single point of impact inside an overlap, so the shape's starting centre
        // stands in, with a normal straight against the motion.
        h.point = origin;
        h.normal = -dir;
    }
    SortHits(hits);
    // The overlaps tie at distance 0, so the one with the lowest instance id is kept.
    if (closestOnly && !hits.empty()) hits.resize(1);
    const float length = dir == Vector3::zero() ? 0.0f : ClampDistance(origin, maxDistance);
    // With closestOnly and an overlap in hand the sweep is skipped, as nothing can be nearer than
    // 0.
    if (length > 0 && !(closestOnly && !hits.empty())) CastShape(shape, start, dir, length, f, closestOnly, hits);
    for (const ShapeHit& h : hits) out.push_back(MakeHit(h));
}

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                               int layerMask, QueryTriggerInteraction q, RaycastHit* hit) {
    std::vector<RaycastHit> hits;
    // A zero or negative radius is raised to a tiny sphere, so the cast still runs, close to a ray
    // but with the start-inside rule of Cast.
    btSphereShape sphere(std::max(radius, 1e-4f));
    Cast(sphere, ToBt(origin, Quaternion::identity()), direction, maxDistance, MakeFilter(layerMask, q), true, hits);
    return TakeNearest(hits, hit);
}

void PhysicsSystem::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                  int layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    Cast(sphere, ToBt(origin, Quaternion::identity()), direction, maxDistance, MakeFilter(layerMask, q), false, out);
}

void PhysicsSystem::BoxQuery(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             const Quaternion& orientation, float maxDistance, const QueryFilter& f, bool closestOnly,
                             std::vector<RaycastHit>& out) {
    // Signs are dropped and flat sides given a little thickness: (-0.5, 0, 2) becomes (0.5, 0.001,
    // 2), for which BoxMargin gives 0.0002.
    const btVector3 he(std::max(std::fabs(halfExtents.x), 1e-3f), std::max(std::fabs(halfExtents.y), 1e-3f),
                       std::max(std::fabs(halfExtents.z), 1e-3f));
    btBoxShape box(he);
    box.setMargin(BoxMargin(he));
    // The rotation is normalized here so that callers may pass a quaternion that has drifted from
    // unit length.
    Cast(box, ToBt(center, orientation.normalized()), direction, maxDistance, f, closestOnly, out);
}

bool PhysicsSystem::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                            const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction q,
                            RaycastHit* hit) {
    std::vector<RaycastHit> hits;
    BoxQuery(center, halfExtents, direction, orientation, maxDistance, MakeFilter(layerMask, q), true, hits);
    return TakeNearest(hits, hit);
}

void PhysicsSystem::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                               const Quaternion& orientation, float maxDistance, int layerMask,
                               QueryTriggerInteraction q, std::vector<RaycastHit>& out) {
    BoxQuery(center, halfExtents, direction, orientation, maxDistance, MakeFilter(layerMask, q), false, out);
}

}  // namespace sky
