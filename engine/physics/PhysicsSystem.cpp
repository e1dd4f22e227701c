// PhysicsSystem: construction, settings, registration and the contact rule.
// Sync and write-back: PhysicsSystem_Sync.cpp; contacts: PhysicsSystem_Contacts.cpp;
// queries: PhysicsSystem_Queries.cpp.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactState.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::TagOf;
using detail::ToBt;

// ---- Bullet callbacks -----------------------------------------------------------

namespace detail {

// Layers are checked here and not in the broad phase, whose pairs persist between steps. A pair
// found earlier therefore follows a later change to the matrix or to an object's layer without
// being rebuilt.
bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && system_.ObjectsMayTouch(a, b, true);
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    // Each Bullet object keeps its own list of objects to ignore, so both sides are asked.
    return btCollisionDispatcher::needsResponse(a, b) && a->checkCollideWith(b) && b->checkCollideWith(a) &&
           system_.ObjectsMayTouch(a, b, true);
}

// Passes false for the layer check, so an overlapping pair on ignored layers is still kept and is
// turned down later by the dispatcher.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return system_.ObjectsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject), false);
}

}  // namespace detail

// ---- Construction and settings ---------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world),
      bullet_(std::make_unique<detail::BulletWorld>(*this)),
      contacts_(std::make_unique<detail::ContactState>()) {
    const PhysicsLayers& layers = PhysicsLayers::Global();
    // The rows are copied, so IgnoreLayerCollision changes this world only and a table loaded
    // later does not reach it.
    for (int i = 0; i < 32; ++i) matrix_[i] = layers.CollisionMask(i);
    bullet_->world.setGravity(ToBt(gravity_));
    // Static objects never move (moved by code they become kinematic), so the
    // step only refreshes the bounds of active objects.
    bullet_->world.setForceUpdateAllAabbs(false);
    lastStep_ = world.time().fixedDeltaTime;
    phaseCallback_ = world.AddPhaseCallback(WorldPhase::PhysicsStep, [this] { Step(world_.time().fixedDeltaTime); });
}

PhysicsSystem::~PhysicsSystem() {
    // The callback captures this, so it has to go before anything it uses is torn down.
    world_.RemovePhaseCallback(phaseCallback_);
    // Components outliving the system (none in a normal shutdown) let go silently.
    for (Joint* j : std::vector<Joint*>(joints_)) {
        TearDownJoint(*j);
        j->sim_.reset();
        j->system_ = nullptr;
    }
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        UnbindCollider(*c);
        c->sim_.reset();
        c->system_ = nullptr;
    }
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
        if (rb->sim_->inWorld) bullet_->world.removeRigidBody(rb->sim_->body.get());
        rb->sim_.reset();
        rb->system_ = nullptr;
    }
    for (auto& [transform, watch] : watches_) watch->transform->SetSystemWatcher(nullptr);
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    bullet_->world.setGravity(ToBt(g));
    // Bodies are created with BT_DISABLE_WORLD_GRAVITY, so the world's setGravity does not reach
    // them and each one has its settings applied again. The wake-up matters because a sleeping
    // body would otherwise hang where it rests.
    for (Rigidbody* rb : bodies_) {
        rb->ApplySettings();
        rb->WakeUp();
    }
}

// Updates both rows so that the matrix stays symmetric. Ignoring 8 and 14 clears bit 14 of row 8
// and bit 8 of row 14. Layer numbers outside 0..31 are dropped before the shift, which would be
// undefined for them.
void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Pairs that may touch again need awake bodies to be found.
    for (Rigidbody* rb : bodies_) rb->WakeUp();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    // False here means "no such layer", not "these collide": LayersCollide also returns false for
    // the same input.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(a, b);
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsSystem::ForEachCollider(const std::function<void(Collider&)>& fn) {
    SyncTransforms();
    // The callback may disable or destroy colliders, so the walk uses weak references and tests
    // each one again just before its call. Colliders added by the callback are not visited.
    std::vector<Ref<Collider>> snapshot(colliders_.begin(), colliders_.end());
    for (const Ref<Collider>& ref : snapshot)
        if (Collider* c = ref.Get(); c && c->sim_ && c->sim_->mode != detail::ColliderSim::Mode::Excluded) fn(*c);
}

// ---- The contact rule --------------------------------------------------------------

namespace {
// Some component of the object overrides a hook for this kind of contact
// (enabled or not: callbacks reach every component).
bool Hears(const Component& c, bool trigger) {
    return trigger ? c.gameObject().receivesTriggers() : c.gameObject().receivesCollisions();
}
}  // namespace

bool PhysicsSystem::Heard(const Collider& c, const Rigidbody* body, bool trigger) {
    return Hears(c, trigger) || (body && Hears(*body, trigger));
}

// Refreshes the layer and receiver flags cached in the tag, which can be written through a const
// reference. The cache holds while both the global contact epoch and bindings_ are unchanged, so
// code that alters a body's member list must raise bindings_ or stale answers will be used.
const detail::ObjectTag& PhysicsSystem::Fresh(const detail::ObjectTag& t) const {
    const std::uint64_t epoch = GameObject::contactEpoch();
    if (t.seenEpoch == epoch && t.seenBindings == bindings_) return t;
    // A body's colliders all collide with the layer of the body's object.
    t.layer = t.isBodyObject ? t.body->gameObject().layer() : t.collider ? t.collider->gameObject().layer() : 0;
    auto any = [&t](bool trigger) {
        // A collider with its own Bullet object answers for itself and its body. A body object
        // stands for all its members, so one listening member is enough to mark the whole object.
        if (!t.isBodyObject) return t.collider && Heard(*t.collider, t.body, trigger);
        if (Hears(*t.body, trigger)) return true;
        for (const Collider* m : t.body->sim_->members)
            if (Hears(*m, trigger)) return true;
        return false;
    };
    t.heardTriggers = any(true);
    t.heardCollisions = any(false);
    t.seenEpoch = epoch;
    t.seenBindings = bindings_;
    return t;
}

// Runs for many pairs, so the cheap flag tests come first and Fresh is reached only when layers
// matter. An object without a tag touches nothing.
bool PhysicsSystem::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) const {
    const detail::ObjectTag* ta = TagOf(a);
    const detail::ObjectTag* tb = TagOf(b);
    if (!ta || !tb) return false;
    // The null test matters: two colliders without a body both hold null and would otherwise count
    // as parts of the same body.
    if (ta->body && ta->body == tb->body) return false;
    if (!ta->bodyish() && !tb->bodyish()) return false;
    // A solid kinematic body against a solid static collider stops here, since neither is dynamic.
    // If either one is a trigger, the pair goes on.
    if (!ta->trigger && !tb->trigger && !ta->dynamic && !tb->dynamic) return false;
    if (checkLayers && !LayersCollide(Fresh(*ta).layer, Fresh(*tb).layer)) return false;
    return true;
}

// Maps a Bullet object, plus the child index of a compound shape, back to a collider. The members
// vector must therefore keep the same order as the compound's children. A direct body carries its
// single member's shape without a compound, so the index is ignored. Null means no tag, no members
// or an index out of range.
Collider* PhysicsSystem::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const detail::ObjectTag* t = TagOf(o);
    if (!t) return nullptr;
    if (!t->isBodyObject) return t->collider;
    const detail::BodySim& s = *t->body->sim_;
    if (s.members.empty()) return nullptr;
    if (s.direct) return s.members[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(s.members.size())) return s.members[childIndex];
    return nullptr;
}

// ---- Registration ------------------------------------------------------------------

void PhysicsSystem::AddCollider(Collider& c) {
    // An existing sim_ marks the collider as registered, which makes a second call harmless.
    // Nothing is bound yet: the collider is only queued, and the next sync does the work.
    if (c.sim_) return;
    c.sim_ = std::make_unique<detail::ColliderSim>();
    c.sim_->registration = nextRegistration_++;
    c.sim_->tag.character = dynamic_cast<CharacterController*>(&c) != nullptr;
    colliders_.push_back(&c);
    QueueRebind(c);
    Watch(c);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (!c.sim_) return;
    // Read before unbinding, because LeaveContacts needs the body after sim_ has been destroyed.
    Rigidbody* body = c.sim_->body;
    UnbindCollider(c);
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
    // The queue holds raw pointers, so an entry left behind would be visited after the collider is
    // gone.
    if (c.sim_->queued) std::erase(rebind_, &c);
    Unwatch(c.sim_->watch, &c, nullptr);
    c.sim_.reset();
    // Disabled or destroyed on a live object: that object hears of it too.
    LeaveContacts(c, body, ReceiverLive(c.gameObject()));
}

void PhysicsSystem::ColliderChanged(Collider& c) {
    if (c.sim_) QueueRebind(c);
}

void PhysicsSystem::QueueRebind(Collider& c) {
    detail::ColliderSim& s = *c.sim_;
    // Set even when the collider is already queued. The queued flag alone guards the list, so
    // repeated changes before a sync leave one entry.
    s.dirty = true;
    if (s.queued) return;
    s.queued = true;
    rebind_.push_back(&c);
}

void PhysicsSystem::QueueBody(Rigidbody& rb) {
    detail::BodySim& s = *rb.sim_;
    if (s.queued) return;
    s.queued = true;
    pendingBodies_.push_back(&rb);
}

// Returns the one watch shared by the colliders and the body on a transform, creating it on first
// use. Watches live behind unique_ptr, so the raw pointers kept in sim_ and moved_ survive a
// rehash of the map.
detail::TransformWatch& PhysicsSystem::WatchOf(Transform& t) {
    auto& w = watches_[&t];
    if (!w) {
        w = std::make_unique<detail::TransformWatch>();
        w->transform = &t;
        w->queue = &moved_;
        t.SetSystemWatcher(w.get());
    }
    return *w;
}

void PhysicsSystem::Watch(Collider& c) {
    detail::TransformWatch& w = WatchOf(c.transform());
    w.colliders.push_back(&c);
    c.sim_->watch = &w;
}

void PhysicsSystem::Watch(Rigidbody& rb) {
    detail::TransformWatch& w = WatchOf(rb.transform());
    w.body = &rb;
    rb.sim_->watch = &w;
}

void PhysicsSystem::Unwatch(detail::TransformWatch* w, const Collider* c, const Rigidbody* rb) {
    if (!w) return;
    if (c) std::erase(w->colliders, c);
    if (rb && w->body == rb) w->body = nullptr;
    // The watch stays while another collider or the body still uses it.
    if (!w->colliders.empty() || w->body) return;
    // The slot is nulled instead of erased, because erasing would shift later entries and break
    // the slot numbers stored in their watches.
    if (w->slot != detail::TransformWatch::kNotQueued) moved_[w->slot] = nullptr;
    w->transform->SetSystemWatcher(nullptr);
    watches_.erase(w->transform);
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    if (rb.sim_) return;
    auto s = std::make_unique<detail::BodySim>();
    s->registration = nextRegistration_++;
    s->empty = std::make_unique<btEmptyShape>();
    // Bullet takes zero mass as immovable, which is what a kinematic body needs.
    const float mass = rb.isKinematic_ ? 0.0f : rb.mass_;
    // An empty shape yields no inertia of its own, so a simple one is supplied: mass 2 gives 0.2
    // on each axis, and a kinematic body gets 0.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s->empty.get(), btVector3(1, 1, 1) * (0.1f * mass));
    info.m_friction = 0.6f;
    s->body = std::make_unique<btRigidBody>(info);
    s->tag.body = &rb;
    s->tag.isBodyObject = true;
    // The tag sits inside the heap-allocated BodySim, so its address stays valid when the
    // unique_ptr moves into rb.sim_ below.
    s->body->setUserPointer(&s->tag);
    s->body->setFlags(s->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = rb.transform();
    s->body->setWorldTransform(ToBt(t.position(), t.rotation()));
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Left at the origin, this one would look like a jump from there on the first step.
    s->body->setInterpolationWorldTransform(s->body->getWorldTransform());
    s->scale = t.lossyScale();
    s->version = t.version();
    // Counts ancestors: a root gets 0 and a grandchild 2. The write order sorts on this depth.
    for (Transform* p = t.parent(); p; p = p->parent()) ++s->depth;
    rb.sim_ = std::move(s);
    bodies_.push_back(&rb);
    QueueBody(rb);
    Watch(rb);
    ReAddBody(rb);
    if (!rb.isKinematic_) {
        rb.sim_->body->setLinearVelocity(ToBt(rb.velocity_));
        rb.sim_->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    attachmentsDirty_ = true;
    writeOrderDirty_ = true;
    // An unbuilt joint may have been waiting for this body, so it gets another try.
    for (Joint* j : joints_)
        if (!j->sim_->built) j->sim_->dirty = true;
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    if (!rb.sim_) return;
    // Must come first, while the Bullet body that the constraints refer to still exists.
    TearDownJointsOf(rb);
    detail::BodySim& s = *rb.sim_;
    for (Collider* c : colliders_) {
        detail::ColliderSim& cs = *c->sim_;
        if (cs.body != &rb) continue;
        // A member's shape was part of the body's object and has nowhere to live now. Colliders in
        // other modes keep their mode and only lose the body. Both kinds are queued so that the
        // next sync binds them afresh.
        if (cs.mode == detail::ColliderSim::Mode::Member) cs.mode = detail::ColliderSim::Mode::Unbound;
        cs.body = nullptr;
        cs.tag.body = nullptr;
        QueueRebind(*c);
    }
    s.members.clear();
    // Makes Fresh discard receiver flags computed while these colliders still belonged to the
    // body.
    ++bindings_;
    // The list of stale bounds holds raw Bullet pointers, so this one is dropped before the object
    // is freed.
    ForgetAabb(s.body.get());
    if (s.inWorld) bullet_->world.removeRigidBody(s.body.get());
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &rb));
    // Removing an entry keeps the others in depth order, so no new sort is requested.
    writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &rb), writeOrder_.end());
    if (s.queued) std::erase(pendingBodies_, &rb);
    Unwatch(s.watch, nullptr, &rb);
    rb.sim_.reset();
    attachmentsDirty_ = true;
}

void PhysicsSystem::BodyFlagsChanged(Rigidbody& rb) {
    if (!rb.sim_) return;
    ReAddBody(rb);
    if (rb.isKinematic_) {
        // Clears the speed left from when the body was dynamic, which contacts would otherwise
        // still see.
        rb.sim_->body->setLinearVelocity(btVector3(0, 0, 0));
        rb.sim_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsSystem::BodyShapeChanged(Rigidbody& rb) {
    if (!rb.sim_) return;
    rb.sim_->shapeDirty = true;
    QueueBody(rb);
}

void PhysicsSystem::AddJoint(Joint& j) {
    if (j.sim_) return;
    j.sim_ = std::make_unique<detail::JointSim>();
    j.sim_->registration = nextRegistration_++;
    joints_.push_back(&j);
}

void PhysicsSystem::RemoveJoint(Joint& j) {
    if (!j.sim_) return;
    TearDownJoint(j);
    joints_.erase(std::find(joints_.begin(), joints_.end(), &j));
    j.sim_.reset();
}

void PhysicsSystem::JointChanged(Joint& j) {
    // Only marks the joint, so several edits before a sync cost one rebuild.
    if (j.sim_) j.sim_->dirty = true;
}

// ---- Step ----------------------------------------------------------------------------

void PhysicsSystem::Step(float dt) {
    if (dt <= 0) return;
    // Settings are applied again only when the step length differs from the last one, sparing the
    // loop at a constant rate.
    if (dt != lastStep_) {
        lastStep_ = dt;
        for (Rigidbody* rb : bodies_) rb->ApplySettings();
    }
    SyncTransforms();
    for (Joint* j : joints_)
        if (j->sim_->built) j->ApplyForces(dt);
    for (Rigidbody* rb : bodies_) {
        // Taken before the solver changes them, so the velocities from before an impact are still
        // known after the step.
        rb->sim_->preLinear = rb->sim_->body->getLinearVelocity();
        rb->sim_->preAngular = rb->sim_->body->getAngularVelocity();
    }
    // A single internal step of exactly dt: no interpolation, no catch-up.
    // It refreshes the bounds of everything that moves.
    staleAabbs_.clear();
    bullet_->world.stepSimulation(dt, 0, dt);
    // Poses are written back before contacts are delivered, so callbacks read transforms that
    // match this step. Gathering finishes before dispatch starts, which keeps changes made by
    // callbacks out of the collection pass.
    WriteBack();
    GatherContacts();
    DispatchContacts();
}

}  // namespace sky
