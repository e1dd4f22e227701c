// PhysicsSystem: finding contact pairs after a step and delivering their callbacks.
#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactState.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::Candidate;
using detail::ContactEvent;
using detail::FromBt;
using detail::PairKey;
using detail::TagOf;
using detail::TrackedPair;

namespace {

// Solid contacts count within this distance, or when the solver pushed on
// them (it acts on a contact a step before the surfaces meet, and that is
// the step of the impact); trigger overlaps need real interpenetration.
constexpr float kContactOffset = 0.01f;

// Active (also while a deactivation is under way), not being destroyed, in a loaded scene.
bool Live(const GameObject& go) {
    if (!go.activeInHierarchy() || !go.scene().isLoaded() || go.isDestroyPending()) return false;
    // Walks from the object itself up to its root, so one switched-off ancestor fails the test
    // even when activeInHierarchy() above still answered true.
    for (const GameObject* g = &go; g; g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}

// Calls fn on every component of the collider's object and of its body's
// object (each object once) while that object stays live; fn returns false to stop.
struct Receivers {
    Ref<GameObject> self, body;
    Receivers(Collider& c, Rigidbody* rb) : self(&c.gameObject()) {
        // body stays empty when the rigidbody sits on the collider's own object; otherwise both
        // references would name that object and its components would be called twice.
        if (rb && &rb->gameObject() != &c.gameObject()) body = Ref<GameObject>(&rb->gameObject());
    }
};

template <class F>
void ForEachReceiver(const Receivers& r, F&& fn) {
    for (const Ref<GameObject>* refp : {&r.self, &r.body}) {
        const Ref<GameObject>& ref = *refp;
        GameObject* go = ref.Get();
        if (!go) continue;
        // Hooks run inside this loop and may add components, so the size is read again on each
        // turn and the component is fetched by index; an iterator could be left dangling.
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            // The reference is tested before go is used, since a hook may have destroyed the
            // object. The break leaves this object alone, so the body's object still gets its
            // turn, while the return below ends both.
            if (!ref || !Live(*go)) break;
            Component* c = go->components()[i].get();
            if (c->isDestroyPending()) continue;
            if (!fn(*c)) return;
        }
    }
}

// Sends one callback of the pair (a, b): hook(component, forA) to a's
// receivers, then hook(component, forB) to b's. A side stops once the
// collider on its other side is gone; b's side gets nothing when either
// collider went during a's.
template <class Payload, class Hook>
void DeliverToSides(Collider& a, Rigidbody* aBody, Collider& b, Rigidbody* bBody, bool toA, bool toB, const Hook& hook,
                    Payload& forA, Payload& forB) {
    // References and receiver objects are taken before the first hook runs, because a hook may
    // destroy either collider and the raw references a and b would then be unusable.
    const Ref<Collider> ra(&a), rb(&b);
    const Receivers aSide(a, aBody), bSide(b, bBody);
    if (toA)
        ForEachReceiver(aSide, [&](Component& c) {
            if (!rb) return false;
            hook(c, forA);
            return true;
        });
    if (toB && ra && rb)
        ForEachReceiver(bSide, [&](Component& c) {
            if (!ra) return false;
            hook(c, forB);
            return true;
        });
}

}  // namespace

bool PhysicsSystem::ReceiverLive(const GameObject& go) { return Live(go); }

// Coarse test per collision object, made before its contact points are looked at. The two flags
// are separate, so an object heard for triggers can still be unheard for collisions.
bool PhysicsSystem::MayBeHeard(const detail::ObjectTag& t, bool trigger) const {
    const detail::ObjectTag& f = Fresh(t);
    return trigger ? f.heardTriggers : f.heardCollisions;
}

// ---- Gathering ---------------------------------------------------------------------------

void PhysicsSystem::GatherContacts() {
    detail::ContactState& cs = *contacts_;
    cs.candidates.clear();
    cs.points.clear();
    // Drops the pairs that LeaveContacts marked. cs.events is rebuilt below, so the old pair
    // indices no longer matter. erase_if keeps the order of the rest, which the merge below needs
    // sorted by key.
    std::erase_if(cs.pairs, [](const TrackedPair& p) { return p.gone; });

    // Velocity of a collider's material at p, before the step.
    auto velocityAt = [](const Collider& c, const btVector3& p) {
        const detail::ColliderSim& s = *c.sim_;
        if (s.tag.character) return static_cast<const CharacterController&>(c).velocity();
        const Rigidbody* body = s.body;
        // A collider without a simulated body counts as standing still.
        if (!body || !body->sim_) return Vector3::zero();
        const detail::BodySim& bs = *body->sim_;
        // Linear velocity plus spin times lever arm: with no linear velocity, a spin of (0,0,2)
        // and a point at (1,0,0) from the centre of mass, the material moves at (0,2,0). The
        // values from before the step are used because the solver has already changed the current
        // ones.
        return FromBt(bs.preLinear + bs.preAngular.cross(p - bs.body->getCenterOfMassPosition()));
    };

    btCollisionDispatcher& d = bullet_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!ObjectsMayTouch(o0, o1, false) || !o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) continue;
        const detail::ObjectTag* t0 = TagOf(o0);
        const detail::ObjectTag* t1 = TagOf(o1);
        const bool trigger = t0->trigger || t1->trigger;
        // Solid contacts of characters are not gathered here; a character's trigger overlaps go
        // on.
        if (!trigger && (t0->character || t1->character)) continue;
        if (!MayBeHeard(*t0, trigger) && !MayBeHeard(*t1, trigger)) continue;
        const float threshold = trigger ? 0.0f : kContactOffset;
        // Consecutive points of the same two colliders share one candidate. current stays SIZE_MAX
        // when the pair was turned down, so its further points are skipped without repeating the
        // tests. A manifold of two compound bodies may come back to a pair later, which then gets
        // a second candidate under the same key.
        Collider* last0 = nullptr;
        Collider* last1 = nullptr;
        std::size_t current = SIZE_MAX;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // A solid point at 0.005 counts, one at 0.02 counts if it carries an impulse. A
            // trigger point at exactly 0 does not count.
            if (p.getDistance() >= threshold && !(p.getAppliedImpulse() > 0)) continue;
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                current = SIZE_MAX;
                if (!LayersCollide(c0->gameObject().layer(), c1->gameObject().layer())) continue;
                // Nobody to tell: the pair is not tracked (a receiver added later hears an enter).
                if (!Heard(*c0, c0->sim_->body, trigger) && !Heard(*c1, c1->sim_->body, trigger)) continue;
                Candidate cand;
                // The lower instance id becomes a, whichever order Bullet lists the objects in:
                // ids 12 and 7 give a = 7, b = 12. Without this the same pair could change its key
                // between steps and look like an exit and an enter.
                const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
                cand.a = swap ? c1 : c0;
                cand.b = swap ? c0 : c1;
                cand.key = PairKey{cand.a->GetInstanceID(), cand.b->GetInstanceID(), trigger};
                // An index rather than a pointer, since cs.points grows and may move. The
                // candidate's points lie side by side from here, because another candidate starts
                // only when the colliders change.
                cand.first = static_cast<std::uint32_t>(cs.points.size());
                const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                // Motion of b as seen from a, measured at the candidate's first counted point;
                // later points do not alter it.
                cand.relativeVelocity = velocityAt(*cand.b, at) - velocityAt(*cand.a, at);
                cand.impulse = Vector3::zero();
                current = cs.candidates.size();
                cs.candidates.push_back(cand);
            }
            if (current == SIZE_MAX) continue;
            Candidate& cand = cs.candidates[current];
            // Bullet's normal points from body 1 to body 0; ours towards a.
            const Vector3 normal = FromBt(p.m_normalWorldOnB) * (cand.a == c0 ? 1.0f : -1.0f);
            ContactPoint cp;
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = p.getDistance();
            cs.points.push_back(cp);
            ++cand.count;
            // Sums the push on a: two points with normal (0,1,0) and impulses 3 and 2 give
            // (0,5,0). Triggers keep zero.
            if (!trigger) cand.impulse += normal * p.getAppliedImpulse();
        }
    }

    // Equal keys are ordered by first, so the runs of one pair stay in gathering order and the
    // earliest supplies the relative velocity in addPoints.
    const auto byKey = [](const Candidate& x, const Candidate& y) {
        return x.key != y.key ? x.key < y.key : x.first < y.first;
    };
    // Bullet keeps its manifolds in a stable order: usually little to do.
    if (!std::is_sorted(cs.candidates.begin(), cs.candidates.end(), byKey))
        std::sort(cs.candidates.begin(), cs.candidates.end(), byKey);

    // Compare with the pairs of the last step: enter, stay, exit.
    cs.events.clear();
    cs.eventPoints.clear();
    cs.nextPairs.clear();
    // Joins the candidates [from, to), which share a key, into one unbroken range of eventPoints:
    // runs of 2 and 1 points become one event with count 3 and the sum of both impulses.
    auto addPoints = [&](ContactEvent& e, std::size_t from, std::size_t to) {
        e.first = static_cast<std::uint32_t>(cs.eventPoints.size());
        e.relativeVelocity = cs.candidates[from].relativeVelocity;
        e.impulse = Vector3::zero();
        for (std::size_t k = from; k < to; ++k) {
            const Candidate& c = cs.candidates[k];
            cs.eventPoints.insert(cs.eventPoints.end(), cs.points.begin() + c.first, cs.points.begin() + c.first + c.count);
            e.impulse += c.impulse;
        }
        e.count = static_cast<std::uint32_t>(cs.eventPoints.size()) - e.first;
    };
    std::size_t i = 0, j = 0;
    const std::size_t oldCount = cs.pairs.size(), newCount = cs.candidates.size();
    // Merges two lists sorted by key. Old pairs A, B against new candidates B, C give exit A, stay
    // B, enter C. [j, jEnd) spans the candidates that share the next key, so a pair yields one
    // event however many runs it had.
    while (i < oldCount || j < newCount) {
        std::size_t jEnd = j;
        if (j < newCount)
            while (jEnd < newCount && cs.candidates[jEnd].key == cs.candidates[j].key) ++jEnd;
        const bool takeOld = j >= newCount || (i < oldCount && cs.pairs[i].key < cs.candidates[j].key);
        const bool same = !takeOld && i < oldCount && cs.pairs[i].key == cs.candidates[j].key;
        ContactEvent e;
        if (takeOld) {
            const TrackedPair& old = cs.pairs[i++];
            // A pair that lost a collider to destruction is forgotten without an event, as there
            // is no longer a second side to name.
            if (!old.a || !old.b) continue;
            e.phase = detail::kExit;
            e.key = old.key;
            e.a = old.a;
            e.b = old.b;
            // The pair is not carried into nextPairs, so the exit event has to take the delivered
            // flag along itself.
            e.delivered = old.delivered;
            cs.events.push_back(e);
            continue;
        }
        const Candidate& c = cs.candidates[j];
        e.key = c.key;
        e.a = Ref<Collider>(c.a);
        e.b = Ref<Collider>(c.b);
        addPoints(e, j, jEnd);
        // The place this pair is about to take in nextPairs. After the swap at the end that list
        // is cs.pairs, where DeliverEvent looks the pair up again.
        e.pair = static_cast<std::uint32_t>(cs.nextPairs.size());
        if (same) {
            e.phase = detail::kStay;
            // Copied from the old entry so that its delivered flag survives the step.
            cs.nextPairs.push_back(cs.pairs[i++]);
        } else {
            e.phase = detail::kEnter;
            cs.nextPairs.push_back(TrackedPair{c.key, e.a, e.b, false});
        }
        cs.events.push_back(e);
        j = jEnd;
    }
    cs.pairs.swap(cs.nextPairs);
}

// ---- Delivery ------------------------------------------------------------------------------

void PhysicsSystem::DispatchContacts() {
    // Triggers go out before solid contacts, both in key order. The events must come from the
    // latest GatherContacts, because they index its pairs and points.
    detail::ContactState& cs = *contacts_;
    for (std::size_t i = 0; i < cs.events.size(); ++i)
        if (cs.events[i].key.trigger) DeliverEvent(cs.events[i]);
    for (std::size_t i = 0; i < cs.events.size(); ++i)
        if (!cs.events[i].key.trigger) DeliverEvent(cs.events[i]);
}

void PhysicsSystem::DeliverEvent(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    int phase = e.phase;
    if (phase == detail::kExit) {
        // Receivers that were not told of an enter are not told of the exit either.
        if (!e.delivered) return;
    } else {
        // Colliders that left the simulation during this dispatch already sent their exits.
        if (!a->sim_ || !b->sim_) return;
        auto& pairs = contacts_->pairs;
        TrackedPair* p = e.pair < pairs.size() ? &pairs[e.pair] : nullptr;
        if (!p || p->gone || !(p->key == e.key)) return;
        // The first callback of a pair is an enter, even if the event says stay. The flag is set
        // before the hooks run, so a collider that leaves from inside its own enter hook still
        // gets its exit from LeaveContacts.
        if (!p->delivered) {
            phase = detail::kEnter;
            p->delivered = true;
        }
    }
    // An exit may concern a collider that is out of the simulation by now, so its body is then
    // asked from the collider itself.
    Rigidbody* aBody = a->sim_ ? a->sim_->body : a->attachedRigidbody();
    Rigidbody* bBody = b->sim_ ? b->sim_->body : b->attachedRigidbody();
    if (e.key.trigger) DeliverTrigger(phase, *a, aBody, *b, bBody, true, true);
    else DeliverCollision(phase, *a, aBody, *b, bBody, phase == detail::kExit ? nullptr : &e, true, true);
}

void PhysicsSystem::DeliverTrigger(int phase, Collider& a, Rigidbody* aBody, Collider& b, Rigidbody* bBody, bool toA,
                                   bool toB) {
    auto hook = [phase](Component& c, Collider& other) {
        if (phase == detail::kEnter) HookAccess::TriggerEnter(c, other);
        else if (phase == detail::kStay) HookAccess::TriggerStay(c, other);
        else HookAccess::TriggerExit(c, other);
    };
    // The payloads are crossed: a's receivers are handed b, and b's are handed a.
    DeliverToSides(a, aBody, b, bBody, toA, toB, hook, b, a);
}

void PhysicsSystem::DeliverCollision(int phase, Collider& a, Rigidbody* aBody, Collider& b, Rigidbody* bBody,
                                     const ContactEvent* e, bool toA, bool toB) {
    detail::ContactState& cs = *contacts_;
    // The shared Collision objects save allocations but serve one delivery at a time. A hook that
    // makes a collider leave gets here again through LeaveContacts; that inner call uses the
    // locals, so the outer hooks keep their data. The flag is cleared by the call that claimed it.
    const bool useScratch = !cs.scratchBusy;
    Collision localA, localB;
    Collision& sideA = useScratch ? cs.sideA : localA;
    Collision& sideB = useScratch ? cs.sideB : localB;
    cs.scratchBusy = true;
    sideA.collider_ = Ref<Collider>(&b);
    sideA.rigidbody_ = Ref<Rigidbody>(bBody);
    sideB.collider_ = Ref<Collider>(&a);
    sideB.rigidbody_ = Ref<Rigidbody>(aBody);
    sideA.contacts_.clear();
    sideB.contacts_.clear();
    sideA.relativeVelocity_ = sideB.relativeVelocity_ = Vector3::zero();
    sideA.impulse_ = sideB.impulse_ = Vector3::zero();
    // Exits pass no event and so report no points, zero velocity and zero impulse.
    if (e) {
        for (std::uint32_t k = 0; k < e->count; ++k) {
            const ContactPoint& p = cs.eventPoints[e->first + k];
            sideA.contacts_.push_back(p);
            // b's side sees the contact mirrored: the normal, velocity and impulse change sign,
            // while the point and separation stay. A relative velocity of (0,-3,0) for a is
            // (0,3,0) for b.
            sideB.contacts_.push_back(ContactPoint{p.point, -p.normal, p.separation});
        }
        sideA.relativeVelocity_ = e->relativeVelocity;
        sideB.relativeVelocity_ = -e->relativeVelocity;
        sideA.impulse_ = e->impulse;
        sideB.impulse_ = -e->impulse;
    }
    auto hook = [phase](Component& c, const Collision& col) {
        if (phase == detail::kEnter) HookAccess::CollisionEnter(c, col);
        else if (phase == detail::kStay) HookAccess::CollisionStay(c, col);
        else HookAccess::CollisionExit(c, col);
    };
    DeliverToSides(a, aBody, b, bBody, toA, toB, hook, sideA, sideB);
    if (useScratch) cs.scratchBusy = false;
}

void PhysicsSystem::LeaveContacts(Collider& c, Rigidbody* body, bool ownSideToo) {
    auto& pairs = contacts_->pairs;
    if (pairs.empty()) return;
    const InstanceId id = c.GetInstanceID();
    // Marked rather than erased: the events of a dispatch under way index these pairs.
    std::vector<TrackedPair> leaving;
    // Marks and copies first, delivers afterwards: hooks may call this method again, and by then
    // the pairs are already marked gone, so no exit is sent twice.
    for (TrackedPair& p : pairs) {
        if (p.gone || (p.key.a != id && p.key.b != id)) continue;
        p.gone = true;
        if (p.delivered) leaving.push_back(p);
    }
    for (const TrackedPair& p : leaving) {
        Collider* other = (p.key.a == id ? p.b : p.a).Get();
        if (!other) continue;
        Rigidbody* otherBody = other->sim_ ? other->sim_->body : other->attachedRigidbody();
        // c takes the a side of the call whatever its place in the key, so ownSideToo decides
        // about c's receivers and the other collider's are always addressed.
        if (p.key.trigger) DeliverTrigger(detail::kExit, c, body, *other, otherBody, ownSideToo, true);
        else DeliverCollision(detail::kExit, c, body, *other, otherBody, nullptr, ownSideToo, true);
    }
}

}  // namespace sky
