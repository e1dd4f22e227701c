// Contacts are gathered only for pairs some component can hear, by the hooks
// its class overrides: every receiver the rule names must still hear them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Overrides only the enter hooks, one kind each.
class CollisionEnterOnly : public MonoBehaviour {
protected:
    // Names the body's object and not the touched collider, so a ball under a cart is logged as
    // "cart".
    void OnCollisionEnter(const Collision& c) override {
        ContactLog::Lines().push_back(gameObject().name() + ":CollisionEnter:" + c.gameObject()->name());
    }
};
class TriggerEnterOnly : public MonoBehaviour {
protected:
    // A trigger hook gets the collider itself, so the name logged is that of the collider's own
    // object.
    void OnTriggerEnter(Collider& other) override {
        ContactLog::Lines().push_back(gameObject().name() + ":TriggerEnter:" + other.gameObject().name());
    }
};
// Its hook comes from its base class.
class InheritsCollisionHook : public CollisionEnterOnly {};
// Per-frame hooks only: no contact receiver.
class UpdateOnly : public MonoBehaviour {
protected:
    void Update() override {}
};

class ContactReceiversTest : public PhysicsFixture {
protected:
    ContactReceiversTest() { ContactLog::Lines().clear(); }
};

// One way to attach a receiver and the full log it must give.
struct ReceiverCase {
    const char* name;
    // Runs once the scene stands but before the first step, so the receiver is there when contact
    // begins.
    std::function<void(GameObject& ground, GameObject& ball, GameObject& bodyObject)> place;
    // Compared whole and in order; an empty list means that the landing must go unheard.
    std::vector<std::string> heard;
};

TEST_F(ContactReceiversTest, EveryReceiverTheRuleNamesHearsTheLanding) {
    // Disabling a component does not silence its contact hooks. Receivers without a collision hook
    // of their own or from a base class hear nothing.
    const ReceiverCase cases[] = {
        {"on the falling body", [](GameObject&, GameObject& ball, GameObject&) { ball.AddComponent<CollisionEnterOnly>(); },
         {"ball:CollisionEnter:ground"}},
        {"on the static side only", [](GameObject& ground, GameObject&, GameObject&) { ground.AddComponent<CollisionEnterOnly>(); },
         {"ground:CollisionEnter:cart"}},
        {"on the body's object above the collider", [](GameObject&, GameObject&, GameObject& cart) { cart.AddComponent<CollisionEnterOnly>(); },
         {"cart:CollisionEnter:ground"}},
        {"disabled", [](GameObject&, GameObject& ball, GameObject&) { ball.AddComponent<CollisionEnterOnly>().SetEnabled(false); },
         {"ball:CollisionEnter:ground"}},
        {"hook inherited from a base class", [](GameObject&, GameObject& ball, GameObject&) { ball.AddComponent<InheritsCollisionHook>(); },
         {"ball:CollisionEnter:ground"}},
        {"trigger hooks only", [](GameObject&, GameObject& ball, GameObject&) { ball.AddComponent<TriggerEnterOnly>(); }, {}},
        {"per-frame hooks only", [](GameObject&, GameObject& ball, GameObject&) { ball.AddComponent<UpdateOnly>(); }, {}},
    };
    for (const ReceiverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case, made current by its construction, so no body or contact is carried
        // over from the case before.
        World w;
        w.SetFrameDelta(0.02f);
        w.CreateScene("Case");
        // The log is shared by all worlds, so a new world alone does not empty it.
        ContactLog::Lines().clear();
        BoxCollider& ground = Ground();
        // The ball's collider belongs to the body of the cart above it.
        GameObject& cart = Object("cart", Vector3(0, 2, 0));
        cart.AddComponent<Rigidbody>();
        GameObject& ball = Ball("ball", Vector3(0, 2, 0), 0.5f, &cart.transform()).gameObject();
        c.place(ground.gameObject(), ball, cart);
        // 1.2 s, about twice what the 1.5 m fall needs. The enter-only receivers add no lines
        // while the ball rests.
        w.StepFrames(60);
        EXPECT_EQ(ContactLog::Lines(), c.heard);
    }
}

// Each object carries the hook for the other kind of contact as a check: the zone must not report
// the ball that passes through it.
TEST_F(ContactReceiversTest, TriggerReceiversHearTriggersAndCollisionReceiversDoNot) {
    BoxCollider& zone = Box("zone", Vector3(0, 0.5f, 0), Vector3(2, 1, 2));
    zone.SetIsTrigger(true);
    zone.gameObject().AddComponent<CollisionEnterOnly>();
    Body(Ball("ball", Vector3(0, 2, 0), 0.25f)).gameObject().AddComponent<TriggerEnterOnly>();
    // Gives the ball a real collision after the trigger, which its trigger-only receiver must not
    // hear.
    Ground();
    Step(60);
    EXPECT_THAT(ContactLog::Lines(), ElementsAre("ball:TriggerEnter:zone"));
}

TEST_F(ContactReceiversTest, AReceiverAddedWhileTouchingHearsAnEnterThenStays) {
    Ground();
    SphereCollider& ball = Ball("ball", Vector3(0, 0.6f, 0), 0.5f);
    Body(ball);
    Step(60);  // resting, nobody listening
    EXPECT_THAT(ContactLog::Lines(), IsEmpty());
    ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
    // The first step gives the enter although the bodies have touched for long; the second gives
    // the stay. Enter thus means new to the listener.
    Step(2);
    EXPECT_THAT(ContactLog::Lines(), ElementsAre("ball:CollisionEnter:ground", "ball:CollisionStay:ground"));
    // Gone again while touching: nothing more, and no stale pair left over.
    DestroyImmediate(&log);
    // The count stays at the two lines from before, so removing the receiver causes no exit line
    // either.
    Step(2);
    EXPECT_EQ(ContactLog::Lines().size(), 2u);
}

}  // namespace
}  // namespace sky::physicstest
