// PhysicsSystem: bringing code-driven changes into Bullet, and simulated poses back.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::ColliderSim;
using detail::FromBt;
using detail::ShapeStore;
using detail::ToBt;

namespace {

// Exact comparison with no tolerance, so the smallest change in a component counts as a new scale.
// Zero and minus zero compare equal; a NaN does not equal itself and would read as a change.
bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

btTransform ShapePose(const ColliderShape& s) { return ToBt(s.center, s.rotation); }

// A Bullet shape for the collider's current world geometry (sizes scaled,
// pose not included). Null for an unusable mesh.
std::unique_ptr<ShapeStore> MakeStore(const ColliderShape& s) {
    // The store owns the shape and the arrays a mesh shape reads from, so the three live and die
    // together. Callers must keep it while a Bullet object still points at the shape.
    auto store = std::make_unique<ShapeStore>();
    switch (s.type) {
        case ColliderShape::Type::Box: {
            // The floor keeps a flat box from having zero thickness. The margin below follows the
            // thinnest side: a smallest half extent of 0.05 gives 0.01, and from 0.2 upward it
            // stays at 0.04.
            const btVector3 he(std::max(s.halfExtents.x, 1e-3f), std::max(s.halfExtents.y, 1e-3f),
                               std::max(s.halfExtents.z, 1e-3f));
            auto box = std::make_unique<btBoxShape>(he);
            // Bullet keeps the margin inside the box; thin boxes get a thinner one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x(), he.y(), he.z()})));
            store->shape = std::move(box);
            break;
        }
        case ColliderShape::Type::Sphere:
            store->shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
            break;
        case ColliderShape::Type::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet wants the length between the cap centres, not the full height: radius 0.5
            // with a half segment of 0.5 gives h = 1 and a capsule 2 units tall.
            const float h = 2.0f * s.capsuleHalfSegment();
            if (s.axis == 0) store->shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 2) store->shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else store->shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case ColliderShape::Type::Mesh: {
            // BindCollider turns this null into Excluded, while SyncCollider keeps the shape it
            // already had.
            if (!s.meshVertices || !s.meshTriangles || s.meshTriangles->empty()) return nullptr;
            for (const Vector3& v : *s.meshVertices) {
                // Scale is baked into the vertices, which is why a scale change needs a new store
                // and a plain move does not.
                const Vector3 w = Vector3::Scale(s.meshScale, v);
                store->vertices.insert(store->vertices.end(), {w.x, w.y, w.z});
            }
            store->indices = *s.meshTriangles;
            btIndexedMesh mesh;
            // Integer division drops an incomplete last triangle: 7 indices count as 2 triangles.
            mesh.m_numTriangles = static_cast<int>(store->indices.size() / 3);
            // Bullet keeps these pointers and copies nothing. They are taken once both vectors are
            // full, since later growth would move the data. Moving the unique_ptr around is
            // harmless because the store itself stays put.
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(store->indices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(s.meshVertices->size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(store->vertices.data());
            mesh.m_vertexStride = 3 * sizeof(btScalar);
            mesh.m_indexType = PHY_INTEGER;
            mesh.m_vertexType = PHY_FLOAT;
            store->array = std::make_unique<btTriangleIndexVertexArray>();
            store->array->addIndexedMesh(mesh, PHY_INTEGER);
            // The constructor builds the triangle tree straight away, so the vertex and index data
            // must be complete by now.
            store->shape = std::make_unique<btBvhTriangleMeshShape>(store->array.get(), true, true);
            break;
        }
    }
    return store;
}

// Pose of a collider's transform relative to its body's transform, from local values.
detail::ChainPose ChainOf(const Collider& c, const Rigidbody& body) {
    detail::ChainPose p;
    for (const Transform* t = &c.transform(); t && t != &body.transform(); t = t->parent()) {
        p.position = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p.position);
        p.rotation = t->localRotation() * p.rotation;
        p.scale = Vector3::Scale(t->localScale(), p.scale);
    }
    return p;
}

// The nearest body on the collider's object or its ancestors (callers keep it
// only once it has entered the simulation; its arrival rebinds the collider).
Rigidbody* NearestBody(const Collider& c) {
    for (GameObject* g = &c.gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

}  // namespace

// The stages feed each other, so their order matters. Attachments queue rebinds, rebinds and moved
// colliders mark body shapes dirty, and bodies are then posed or rebuilt. Joints come last because
// they read the final body poses and a rebuild may have torn some down.
void PhysicsSystem::SyncTransforms() {
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        ResolveAttachments();
    }
    // Binding adds to Bullet, whose object order steers the solver: bind in
    // registration order, as the colliders were enabled.
    if (!rebind_.empty()) {
        std::vector<Collider*> rebind;
        // Work on a swapped-out list, so anything queued during the loop goes into a fresh one
        // instead of disturbing the iteration.
        rebind.swap(rebind_);
        std::sort(rebind.begin(), rebind.end(),
                  [](const Collider* a, const Collider* b) { return a->sim_->registration < b->sim_->registration; });
        for (Collider* c : rebind) {
            c->sim_->queued = false;
            // A collider bound by another route since it was queued is no longer dirty and needs
            // no second bind.
            if (c->sim_->dirty) BindCollider(*c);
        }
    }
    if (!moved_.empty()) {
        // Swapping with the spare reuses the capacity of both vectors from one sync to the next.
        movedSpare_.swap(moved_);
        for (detail::TransformWatch* w : movedSpare_) {
            if (!w) continue;
            // The slot is released before the work starts, so the watch can be queued again.
            w->slot = detail::TransformWatch::kNotQueued;
            // Colliders go before the body: one that changed inside the body marks its shape
            // dirty, and SyncBody then leaves the pose to the rebuild.
            for (Collider* c : w->colliders)
                if (!c->sim_->dirty) SyncCollider(*c);
            if (w->body) QueueBody(*w->body);
        }
        movedSpare_.clear();
    }
    if (!pendingBodies_.empty()) {
        std::vector<Rigidbody*> pending;
        pending.swap(pendingBodies_);
        std::vector<Rigidbody*> rebuild;
        for (Rigidbody* rb : pending) {
            // SyncBody must run before the dirty test because a new scale sets shapeDirty there.
            // MovePosition and MoveRotation wait until after a rebuild, which would otherwise
            // overwrite them with the transform's pose.
            rb->sim_->queued = false;
            SyncBody(*rb);
            if (rb->sim_->shapeDirty) rebuild.push_back(rb);
            else ApplyBodyMoves(*rb);
        }
        // A rebuild re-adds the body to Bullet: in registration order too.
        std::sort(rebuild.begin(), rebuild.end(),
                  [](const Rigidbody* a, const Rigidbody* b) { return a->sim_->registration < b->sim_->registration; });
        for (Rigidbody* rb : rebuild) {
            RebuildBodyShape(*rb);
            ApplyBodyMoves(*rb);
        }
    }
    for (Joint* j : joints_) {
        if (!j->sim_->dirty) continue;
        // TearDownJoint marks the joint dirty again; BuildJoint clears that mark.
        if (j->sim_->built) TearDownJoint(*j);
        BuildJoint(*j);
    }
    // The next step updates these itself; only a query would need them now.
}

// ---- Colliders -----------------------------------------------------------------------

void PhysicsSystem::ResolveAttachments() {
    for (Collider* c : colliders_) {
        Rigidbody* want = NearestBody(*c);
        if (want && !want->sim_) want = nullptr;
        if (want != c->sim_->body) QueueRebind(*c);
    }
}

void PhysicsSystem::BindCollider(Collider& c) {
    ColliderSim& s = *c.sim_;
    ++bindings_;
    // Must come before s.body is replaced, since unbinding a member removes it from the old body's
    // list. It also increments bindings_, so one bind raises that counter by two.
    UnbindCollider(c);
    // Cleared before the early exits, so an excluded collider is not retried until it is marked
    // dirty again.
    s.dirty = false;
    const Transform& t = c.transform();
    s.version = t.version();
    s.scale = t.lossyScale();
    Rigidbody* body = NearestBody(c);
    if (body && !body->sim_) body = nullptr;
    s.body = body;
    if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        const std::string problem = mesh->Validate();
        if (!problem.empty()) {
            Log::Error("{}: MeshCollider left out of the simulation: {}", c.gameObject().name(), problem);
            s.mode = ColliderSim::Mode::Excluded;
            return;
        }
    }
    const ColliderShape shape = c.GetWorldShape();
    // Solid colliders merge into the body's shape. Triggers and character colliders get an object
    // of their own even below a body.
    const bool member = body && !c.isTrigger_ && !s.tag.character;
    // Bullet's triangle mesh shape is meant for static or kinematic objects and has no usable
    // inertia, so a dynamic body cannot carry it.
    if (member && shape.type == ColliderShape::Type::Mesh && !body->isKinematic_) {
        Log::Error("{}: a MeshCollider on a non-kinematic Rigidbody is left out of the simulation", c.gameObject().name());
        s.mode = ColliderSim::Mode::Excluded;
        return;
    }
    s.store = MakeStore(shape);
    if (!s.store) {
        s.mode = ColliderSim::Mode::Excluded;
        return;
    }
    if (member) {
        s.mode = ColliderSim::Mode::Member;
        s.chain = ChainOf(c, *body);
        auto& members = body->sim_->members;
        // Insertion keeps members in registration order, which becomes the child order of the
        // compound shape, whatever order the binds happen in.
        const auto at = std::upper_bound(members.begin(), members.end(), s.registration,
                                         [](std::uint64_t r, const Collider* m) { return r < m->sim_->registration; });
        members.insert(at, &c);
        // No Bullet object is made for a member. RebuildBodyShape joins its shape to the body
        // later in the same sync when called from SyncTransforms.
        body->sim_->shapeDirty = true;
        QueueBody(*body);
        return;
    }
    s.mode = ColliderSim::Mode::Standalone;
    s.tag.collider = &c;
    s.tag.body = body;
    s.tag.isBodyObject = false;
    s.tag.dynamic = false;
    s.tag.trigger = c.isTrigger_ && !s.tag.character;
    // Attached to a body, a character, or once moved by code: kinematic.
    s.kinematic = s.kinematic || body || s.tag.character;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.store->shape.get());
    obj->setUserPointer(&s.tag);
    obj->setFriction(0.6f);
    int flags = s.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // A kinematic object must stay active for its moves to affect neighbours; a static one can
    // rest from the start.
    obj->forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setWorldTransform(ShapePose(shape));
    // Both transforms start equal, so the new object does not appear to have moved into place.
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    bullet_->world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.object = std::move(obj);
}

void PhysicsSystem::UnbindCollider(Collider& c) {
    ColliderSim& s = *c.sim_;
    ++bindings_;
    switch (s.mode) {
        case ColliderSim::Mode::Standalone:
            // The object leaves the stale list and the world before it is destroyed, and the shape
            // goes last because the object points at it.
            ForgetAabb(s.object.get());
            bullet_->world.removeCollisionObject(s.object.get());
            s.object.reset();
            s.store.reset();
            break;
        case ColliderSim::Mode::Member:
            // A body that has already left the simulation has no sim_, hence no member list to
            // update and no shape to keep alive.
            if (s.body && s.body->sim_) {
                auto& members = s.body->sim_->members;
                members.erase(std::remove(members.begin(), members.end(), &c), members.end());
                // The body's shape still points at this one until its rebuild.
                if (s.store) s.body->sim_->retired.push_back(std::move(s.store));
                s.body->sim_->shapeDirty = true;
                QueueBody(*s.body);
            }
            s.store.reset();
            break;
        case ColliderSim::Mode::Unbound:
        case ColliderSim::Mode::Excluded:
            s.store.reset();
            break;
    }
    // s.body and s.kinematic are left as they were; BindCollider replaces the first and builds on
    // the second.
    s.mode = ColliderSim::Mode::Unbound;
    s.tag.collider = nullptr;
    s.tag.body = nullptr;
}

void PhysicsSystem::SyncCollider(Collider& c) {
    ColliderSim& s = *c.sim_;
    const Transform& t = c.transform();
    const std::uint64_t v = t.version();
    // WriteBack stores the versions it causes, so a simulated move ends here and is not taken for
    // one made by code.
    if (v == s.version) return;
    s.version = v;
    if (s.mode == ColliderSim::Mode::Member) {
        // The version also changes when the body carries the collider along. Only a different
        // chain means it moved or scaled within the body, which calls for a rebuild.
        if (!(ChainOf(c, *s.body) == s.chain)) {
            s.body->sim_->shapeDirty = true;
            QueueBody(*s.body);
        }
        return;
    }
    if (s.mode != ColliderSim::Mode::Standalone) return;
    const ColliderShape shape = c.GetWorldShape();
    const Vector3 scale = t.lossyScale();
    if (!SameBits(scale, s.scale)) {
        s.scale = scale;
        if (auto store = MakeStore(shape)) {
            // The new shape is installed and the pairs' cached contact algorithms, made for the
            // old shape, are dropped before the old store is freed by the assignment below. If no
            // store can be made, the old shape stays.
            s.object->setCollisionShape(store->shape.get());
            bullet_->world.getPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(), &bullet_->dispatcher);
            s.store = std::move(store);
        }
    }
    if (!s.kinematic) {
        // A static collider moved by code becomes kinematic: it then wakes the
        // bodies it touches and keeps its trigger overlaps current.
        s.kinematic = true;
        int flags = s.object->getCollisionFlags();
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        s.object->setCollisionFlags(flags);
        s.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    s.object->setWorldTransform(ShapePose(shape));
    MarkAabb(s.object.get());
}

// ---- Bodies ------------------------------------------------------------------------------

// A code move of the body's transform; a new scale leaves the shape to rebuild.
void PhysicsSystem::SyncBody(Rigidbody& rb) {
    detail::BodySim& s = *rb.sim_;
    const Transform& t = rb.transform();
    if (t.version() != s.version) {
        s.version = t.version();
        const Vector3 scale = t.lossyScale();
        if (!SameBits(scale, s.scale)) {
            s.scale = scale;
            s.shapeDirty = true;
        } else if (!s.shapeDirty) {
            ApplyBodyPose(rb, t.position(), t.rotation(), true);
        }
    }
}

// MovePosition / MoveRotation since the last sync.
void PhysicsSystem::ApplyBodyMoves(Rigidbody& rb) {
    detail::BodySim& s = *rb.sim_;
    if (s.hasMovePosition || s.hasMoveRotation) {
        const btTransform& cur = s.body->getWorldTransform();
        Quaternion q = FromBt(cur.getRotation());
        // Bullet holds the centre of mass pose, so the offset is taken off to get the transform's
        // position. Whichever of position and rotation was not requested keeps its current value.
        Vector3 p = FromBt(cur.getOrigin()) - q * s.com;
        if (s.hasMovePosition) p = s.movePosition;
        if (s.hasMoveRotation) q = s.moveRotation;
        s.hasMovePosition = s.hasMoveRotation = false;
        // A kinematic body gets there through the step (Bullet derives its
        // velocity from the move); a dynamic one is placed there.
        ApplyBodyPose(rb, p, q, !rb.isKinematic_);
        // Lets WriteBack copy the pose to the transform once, although kinematic bodies are
        // otherwise skipped there.
        s.writeKinematic = rb.isKinematic_;
    }
}

void PhysicsSystem::ApplyBodyPose(Rigidbody& rb, const Vector3& position, const Quaternion& rotation, bool teleport) {
    detail::BodySim& s = *rb.sim_;
    // Bullet places a body by its centre of mass. With com (0,1,0) and no rotation, position
    // (5,0,0) becomes (5,1,0); WriteBack does the reverse.
    const btTransform pose = ToBt(position + rotation * s.com, rotation);
    s.body->setWorldTransform(pose);
    // Matching the interpolation pose makes this a jump without motion. Leaving it behind is what
    // lets the step see a kinematic move.
    if (teleport) s.body->setInterpolationWorldTransform(pose);
    if (!rb.isKinematic_) s.body->activate(true);
    // Bounds matter only for a body in the world with a real shape.
    if (s.inWorld && s.body->getCollisionShape() != s.empty.get()) MarkAabb(s.body.get());
}

// Refreshes the bounds of objects moved outside a step, so that a query finds them where they are
// now.
void PhysicsSystem::FlushAabbs() {
    for (btCollisionObject* o : staleAabbs_) bullet_->world.updateSingleAabb(o);
    staleAabbs_.clear();
}

// The list holds raw pointers, so an object must be taken off it before it is destroyed or
// FlushAabbs would read freed memory.
void PhysicsSystem::ForgetAabb(const btCollisionObject* o) {
    if (!staleAabbs_.empty()) std::erase(staleAabbs_, o);
}

// Makes every member shape anew, finds the centre of mass, joins the shapes around it and puts the
// body back at its transform's pose. Scale and versions are recorded on the way, so the next sync
// sees no change.
void PhysicsSystem::RebuildBodyShape(Rigidbody& rb) {
    detail::BodySim& s = *rb.sim_;
    const Transform& t = rb.transform();
    s.shapeDirty = false;
    s.scale = t.lossyScale();
    s.version = t.version();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    const Quaternion invRot = Quaternion::Inverse(bodyRot);

    std::vector<ColliderShape> shapes;
    shapes.reserve(s.members.size());
    for (Collider* m : s.members) {
        ColliderSim& ms = *m->sim_;
        shapes.push_back(m->GetWorldShape());
        // The body's current shape still points at the old stores, so they are parked until it has
        // been replaced.
        if (ms.store) s.retired.push_back(std::move(ms.store));
        ms.store = MakeStore(shapes.back());
        ms.scale = m->transform().lossyScale();
        ms.version = m->transform().version();
        ms.chain = ChainOf(*m, rb);
    }

    Vector3 com = rb.centerOfMass_;
    if (!rb.centerOfMassSet_) {
        float volume = 0;
        Vector3 sum = Vector3::zero();
        for (const ColliderShape& sh : shapes) {
            const float v = sh.volume();
            // Each centre counts by its volume, in the body's rotated frame but in world units.
            // Volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. With no volume at all the
            // centre falls on the body's origin.
            sum += (invRot * (sh.center - bodyPos)) * v;
            volume += v;
        }
        com = volume > 0 ? sum / volume : Vector3::zero();
    }
    const bool comChanged = !SameBits(com, s.com);
    s.com = com;
    const btTransform comPose = ToBt(bodyPos + bodyRot * com, bodyRot);
    const btTransform toLocal = comPose.inverse();

    std::unique_ptr<btCompoundShape> oldCompound = std::move(s.compound);
    btCollisionShape* shape = s.empty.get();
    s.direct = false;
    if (!s.members.empty()) {
        const btTransform first = toLocal * ShapePose(shapes[0]);
        // The limit is on squared length, so 1e-12 means an offset of 1e-6. W is compared by
        // absolute value because q and -q are the same rotation.
        const bool identity = first.getOrigin().length2() < 1e-12f && std::abs(first.getRotation().getW()) > 1.0f - 1e-7f;
        if (s.members.size() == 1 && identity) {
            // A single shape centred on the centre of mass can serve the body directly, without a
            // compound around it.
            s.direct = true;
            shape = s.members[0]->sim_->store->shape.get();
        } else {
            // More than 8 children switch on the compound's own bounding tree; for fewer, a plain
            // scan is used. Child poses are relative to the centre of mass.
            s.compound = std::make_unique<btCompoundShape>(s.members.size() > 8, static_cast<int>(s.members.size()));
            for (std::size_t i = 0; i < s.members.size(); ++i)
                s.compound->addChildShape(toLocal * ShapePose(shapes[i]), s.members[i]->sim_->store->shape.get());
            shape = s.compound.get();
        }
    }
    if (s.inWorld) {
        // The body is out of the world while its shape changes, so the broadphase holds no bounds
        // or pairs from the old shape.
        bullet_->world.removeRigidBody(s.body.get());
        s.inWorld = false;
    }
    s.body->setCollisionShape(shape);
    s.body->setWorldTransform(comPose);
    s.body->setInterpolationWorldTransform(comPose);
    // Nothing refers to the old shapes from here on; freeing them before setCollisionShape would
    // leave the body with a dangling pointer.
    s.retired.clear();
    oldCompound.reset();
    ReAddBody(rb);
    // Joint frames are measured from the centre of mass and are wrong once it shifts. The teardown
    // marks the joints dirty, and SyncTransforms builds them again after the bodies.
    if (comChanged) TearDownJointsOf(rb);
}

// Removes the body if needed, sets mass, flags and activation, then adds it. Bullet sorts bodies
// by these flags when they are added, so changing them in place would not be enough.
void PhysicsSystem::ReAddBody(Rigidbody& rb) {
    detail::BodySim& s = *rb.sim_;
    btRigidBody& b = *s.body;
    if (s.inWorld) bullet_->world.removeRigidBody(&b);
    const bool kinematic = rb.isKinematic_;
    s.tag.dynamic = !kinematic;
    btVector3 inertia(0, 0, 0);
    const float mass = kinematic ? 0.0f : rb.mass_;
    if (mass > 0) {
        if (b.getCollisionShape() == s.empty.get()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else b.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    b.setMassProps(mass, inertia);
    // setMassProps marks a body of zero mass as static, so the flags are corrected after it and
    // not before.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    if (kinematic) {
        // Without a solid collider a kinematic body only carries joints: it
        // touches nothing, so Bullet keeps its velocity but never refreshes
        // its bounds (a pooled projectile's body then costs a step nothing).
        b.forceActivationState(b.getCollisionShape() == s.empty.get() ? DISABLE_SIMULATION : DISABLE_DEACTIVATION);
    } else {
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    // The world-space tensor depends on the mass properties and the rotation, both of which are
    // set by now.
    b.updateInertiaTensor();
    rb.ApplySettings();
    bullet_->world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
}

void PhysicsSystem::RefreshWriteOrder() {
    // Bodies at equal depth keep their order from bodies_, since the sort is stable.
    writeOrder_ = bodies_;
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const Rigidbody* a, const Rigidbody* b) { return a->sim_->depth < b->sim_->depth; });
    writeOrderDirty_ = false;
}

void PhysicsSystem::WriteBack() {
    if (writeOrderDirty_) RefreshWriteOrder();
    // These moves come from the simulation, not from code: the bodies moved
    // and their colliders take the new versions. Sync left every version
    // current, so only what lies under a written transform changes; a body
    // with children moves more than its own colliders, and then every body
    // and member collider is brought up to date.
    bool subtrees = false;
    // Parents first, so a body below another body lands where it was simulated.
    for (Rigidbody* rb : writeOrder_) {
        detail::BodySim& s = *rb->sim_;
        // Sleeping bodies have not moved and are skipped. A kinematic body takes part only after
        // ApplyBodyMoves has set the flag.
        const bool moving = (!rb->isKinematic_ && s.body->isActive()) || s.writeKinematic;
        if (!moving) continue;
        s.writeKinematic = false;
        const btTransform& pose = s.body->getWorldTransform();
        const Quaternion q = FromBt(pose.getRotation());
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - q * s.com, q);
        s.version = t.version();
        for (Collider* m : s.members) m->sim_->version = m->transform().version();
        if (t.childCount() > 0) subtrees = true;
    }
    if (!subtrees) return;
    // Writing a parent also changed the versions of transforms below it, including those of bodies
    // the loop skipped. Standalone colliders are left out on purpose: their objects must still
    // follow, and the version difference makes SyncCollider do it.
    for (Rigidbody* rb : bodies_) rb->sim_->version = rb->transform().version();
    for (Collider* c : colliders_)
        if (c->sim_->mode == ColliderSim::Mode::Member) c->sim_->version = c->transform().version();
}

// ---- Joints ------------------------------------------------------------------------------

void PhysicsSystem::BuildJoint(Joint& j) {
    detail::JointSim& js = *j.sim_;
    // Cleared first, so a joint that returns early below is not tried at each sync but only once
    // it is marked dirty again.
    js.dirty = false;
    Rigidbody* a = j.body();
    if (!a) {
        if (!js.warned) Log::Warning("{}: joint without a Rigidbody on its object does nothing", j.gameObject().name());
        js.warned = true;
        return;
    }
    Rigidbody* b = j.connectedBody();
    if (!a->sim_ || j.connectionLost() || (b && !b->sim_)) return;  // waits for its bodies
    if (b == a) {
        if (!js.warned) Log::Warning("{}: joint connected to its own body does nothing", j.gameObject().name());
        js.warned = true;
        return;
    }
    const Vector3 anchor = j.worldAnchor();
    // The connected anchor is local to the other body, or a world point without one. It must be
    // set before worldConnectedAnchor reads it.
    if (j.autoConfigure_) j.connectedAnchor_ = b ? b->transform().InverseTransformPoint(anchor) : anchor;
    const Vector3 connected = j.worldConnectedAnchor();
    btRigidBody& ba = *a->sim_->body;
    btRigidBody& bb = b ? *b->sim_->body : btTypedConstraint::getFixedBody();
    const btTransform comA = ba.getWorldTransform();
    const btTransform comB = b ? bb.getWorldTransform() : btTransform::getIdentity();
    // Frames are relative to the centre of mass: without rotation, a body centred at (0,2,0) and
    // an anchor at (0,3,0) give an origin of (0,1,0).
    const btTransform frameA(btQuaternion::getIdentity(), comA.inverse() * ToBt(anchor));
    btTransform frameB;
    frameB.setOrigin(comB.inverse() * ToBt(connected));
    // Expresses A's axes in B's space, so both frames point the same way in the world at build
    // time and the joint starts with no twist.
    frameB.setBasis(comB.getBasis().transpose() * comA.getBasis());
    js.constraint = j.CreateConstraint(ba, bb, frameA, frameB);
    // The false leaves collisions between linked bodies on at the constraint; the ignore entries
    // below switch them off when the joint asks for it.
    if (js.constraint) bullet_->world.addConstraint(js.constraint.get(), false);
    js.a = a;
    js.b = b;
    js.built = true;
    if (b && !j.enableCollision_) {
        // Counted per joint: Bullet keeps one entry per call.
        ba.setIgnoreCollisionCheck(&bb, true);
        bb.setIgnoreCollisionCheck(&ba, true);
        js.ignoring = true;
    }
    // A sleeping body would not respond to the new constraint.
    if (!a->isKinematic_) ba.activate(true);
    if (b && !b->isKinematic_) bb.activate(true);
}

void PhysicsSystem::TearDownJoint(Joint& j) {
    detail::JointSim& js = *j.sim_;
    if (js.constraint) {
        bullet_->world.removeConstraint(js.constraint.get());
        js.constraint.reset();
    }
    // Uses the bodies recorded at build time, since the joint may name others by now. If either
    // has left the simulation, its Bullet body cannot be reached through sim_ and the entries are
    // skipped.
    if (js.ignoring && js.a && js.b && js.a->sim_ && js.b->sim_) {
        js.a->sim_->body->setIgnoreCollisionCheck(js.b->sim_->body.get(), false);
        js.b->sim_->body->setIgnoreCollisionCheck(js.a->sim_->body.get(), false);
    }
    js.ignoring = false;
    js.built = false;
    js.a = js.b = nullptr;
    // Leaves the joint to be built again by the next pass over joints_ in SyncTransforms.
    js.dirty = true;
}

void PhysicsSystem::TearDownJointsOf(const Rigidbody& rb) {
    for (Joint* j : joints_)
        if (j->sim_->built && (j->sim_->a == &rb || j->sim_->b == &rb)) TearDownJoint(*j);
}

}  // namespace sky
