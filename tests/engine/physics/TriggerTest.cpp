// Triggers: enter / stay / exit sequences for every way of leaving, who
// receives them, the pair rule, and delivery within one dispatch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class TriggerTest : public PhysicsFixture {
protected:
    // The log is a static shared by the whole test process, so lines left by an earlier test would
    // otherwise turn up in this one's first check.
    TriggerTest() { ContactLog::Lines().clear(); }

    // A static trigger box "T" of size 2 at the origin and a kinematic ball "V" of radius 0.5.
    BoxCollider& MakeTrigger() {
        BoxCollider& t = Box("T", Vector3::zero(), Vector3(2, 2, 2));
        t.SetIsTrigger(true);
        t.gameObject().AddComponent<ContactLog>();
        return t;
    }
    SphereCollider& MakeVisitor(const Vector3& at) {
        SphereCollider& v = Ball("V", at, 0.5f);
        // Gravity stays on in this fixture. A kinematic ball keeps the place the test gives it,
        // while still supplying the body that a static trigger needs on the other side.
        Body(v).SetIsKinematic(true);
        v.gameObject().AddComponent<ContactLog>();
        return v;
    }
};

TEST_F(TriggerTest, EnterStayEveryStepThenExitWhenMovedOut) {
    MakeTrigger();
    SphereCollider& v = MakeVisitor(Vector3(5, 0, 0));
    Step();
    EXPECT_THAT(ContactLog::Lines(), IsEmpty());
    // The ball now spans x 0 to 1 and the box reaches x = 1, so they overlap from this step on.
    v.transform().SetPosition(Vector3(0.5f, 0, 0));
    Step();
    EXPECT_THAT(ContactLog::Lines(), ElementsAre("T:TriggerEnter:V", "V:TriggerEnter:T"));
    ContactLog::Lines().clear();
    Step(3);
    // Three steps with two receivers each give six lines. An enter repeated on a later step would
    // not be counted here, which is why the other tests count enters by name.
    EXPECT_EQ(LogWith("TriggerStay").size(), 6u);
    ContactLog::Lines().clear();
    v.transform().SetPosition(Vector3(1.6f, 0, 0));  // just clear of the box (1.0 + 0.5)
    Step();
    EXPECT_THAT(ContactLog::Lines(), ElementsAre("T:TriggerExit:V", "V:TriggerExit:T"));
    ContactLog::Lines().clear();
    Step(2);
    EXPECT_THAT(ContactLog::Lines(), IsEmpty());
}

struct LeaveCase {
    const char* what;
    void (*leave)(Collider& trigger, Collider& visitor);
    bool atOnce;  // the exit arrives inside the change itself
    // Log lines expected from the leave. An object that was itself deactivated or destroyed is
    // missing as a receiver, while one that only lost or disabled its collider still hears its
    // exit.
    std::vector<std::string> exits;
};

TEST_F(TriggerTest, EveryWayOfLeavingEndsWithOneExit) {
    const std::vector<std::string> both = {"T:TriggerExit:V", "V:TriggerExit:T"};
    const LeaveCase cases[] = {
        {"visitor moved out", [](Collider&, Collider& v) { v.transform().SetPosition(Vector3(0, 3, 0)); }, false, both},
        {"visitor collider disabled", [](Collider&, Collider& v) { v.SetEnabled(false); }, true, both},
        {"visitor deactivated", [](Collider&, Collider& v) { v.gameObject().SetActive(false); }, true, {"T:TriggerExit:V"}},
        {"visitor destroyed", [](Collider&, Collider& v) { Destroy(&v.gameObject()); }, false, {"T:TriggerExit:V"}},
        {"visitor collider destroyed", [](Collider&, Collider& v) { Destroy(&v); }, false, both},
        {"trigger shrunk", [](Collider& t, Collider&) { t.transform().SetLocalScale(Vector3(0.1f, 0.1f, 0.1f)); }, false,
         both},
        {"trigger turned solid", [](Collider& t, Collider&) { t.SetIsTrigger(false); }, false, both},
        {"trigger disabled", [](Collider& t, Collider&) { t.SetEnabled(false); }, true, both},
        {"trigger deactivated", [](Collider& t, Collider&) { t.gameObject().SetActive(false); }, true, {"V:TriggerExit:T"}},
    };
    for (const LeaveCase& c : cases) {
        BoxCollider& t = MakeTrigger();
        // The ball spans x 0.3 to 1.3, so it overlaps the box up to x = 1. In the shrink case the
        // box's half size drops from 1 to 0.1, which leaves the ball clear without moving it.
        SphereCollider& v = MakeVisitor(Vector3(0.8f, 0, 0));
        // The first step enters and the second stays, so finding just two enters also shows that
        // an enter is not repeated.
        Step(2);
        ASSERT_EQ(LogWith("TriggerEnter").size(), 2u) << c.what;
        ContactLog::Lines().clear();
        // One case destroys the visitor, after which the plain reference v must not be used. The
        // Ref can be tested before the cleanup below.
        const Ref<GameObject> visitor(&v.gameObject());
        c.leave(t, v);
        // Exits sent inside the change are checked before any step. The log is not cleared
        // afterwards, so the check after the step would also catch a second exit for the same
        // leave.
        if (c.atOnce) {
            EXPECT_THAT(ContactLog::Lines(), UnorderedElementsAreArray(c.exits)) << c.what;
        }
        Step();  // a destroy waits for the end of the frame: one more stay first
        EXPECT_THAT(LogWith("TriggerExit"), UnorderedElementsAreArray(c.exits)) << c.what;
        ContactLog::Lines().clear();
        // The whole log must stay empty here, not just its exits. For the trigger turned solid,
        // this also means no collision lines while the ball still sits inside the box.
        Step(2);
        EXPECT_THAT(ContactLog::Lines(), IsEmpty()) << c.what;
        // Each case builds its own pair at the same place under the same names, so leftovers would
        // overlap the next pair and blur its log.
        DestroyImmediate(&t.gameObject());
        if (visitor) DestroyImmediate(visitor.Get());
        ContactLog::Lines().clear();
    }
}

TEST_F(TriggerTest, TeleportedBodyAndMovedTriggerReportAgainstASleepingBody) {
    BoxCollider& t = MakeTrigger();
    Ground();
    // Ground's top is at y = 0, so a ball of radius 0.5 centred at y = 0.5 just rests on it. The
    // slab reaches x = 10 both ways, which keeps the later teleport to x = -6 above it too.
    SphereCollider& ball = Ball("B", Vector3(6, 0.5f, 0), 0.5f);
    Rigidbody& rb = Body(ball);
    ball.gameObject().AddComponent<ContactLog>();
    Step();
    rb.Sleep();
    Step();
    // Without this precondition the checks below could pass on an awake body and prove nothing
    // about sleeping ones.
    ASSERT_TRUE(rb.IsSleeping());
    // A static trigger moved by code onto a sleeping body still finds it.
    t.transform().SetPosition(Vector3(6, 0.5f, 0));
    Step();
    EXPECT_THAT(LogWith("TriggerEnter"), ElementsAre("T:TriggerEnter:B", "B:TriggerEnter:T"));
    ContactLog::Lines().clear();
    rb.transform().SetPosition(Vector3(-6, 0.5f, 0));  // teleport out
    Step();
    EXPECT_THAT(LogWith("TriggerExit"), ElementsAre("T:TriggerExit:B", "B:TriggerExit:T"));
}

TEST_F(TriggerTest, TriggerPairsReportAndNeedABodyOrCharacterOnOneSide) {
    MakeTrigger();
    // Two triggers, one on a kinematic body.
    SphereCollider& sensor = MakeVisitor(Vector3(0.5f, 0, 0));
    sensor.SetIsTrigger(true);
    // Static solids inside the static trigger: no body, no report; the one
    // the body's trigger overlaps reports.
    Box("W", Vector3(-0.6f, 0, 0), Vector3(0.5f, 0.5f, 0.5f)).gameObject().AddComponent<ContactLog>();
    // W2 spans x 0.75 to 1.05 and V spans 0 to 1, so these two overlap. W ends at x = -0.35, clear
    // of V, and meets only the static trigger.
    Box("W2", Vector3(0.9f, 0, 0), Vector3(0.3f, 0.3f, 0.3f)).gameObject().AddComponent<ContactLog>();
    // A character controller reports like a kinematic body.
    CharacterController& cc = Object("C", Vector3(0, 0, 0.5f)).AddComponent<CharacterController>();
    // C and V stand 0.707 apart, less than the 0.3 + 0.5 of their radii, so C enters V's trigger
    // as well as T.
    cc.SetRadius(0.3f);
    cc.SetHeight(1.0f);
    cc.gameObject().AddComponent<ContactLog>();
    Step();
    // "Enter" matches CollisionEnter too, so an unexpected solid contact would also break this
    // list.
    EXPECT_THAT(LogWith("Enter"), UnorderedElementsAreArray({"T:TriggerEnter:V", "V:TriggerEnter:T", "T:TriggerEnter:C",
                                                             "C:TriggerEnter:T", "V:TriggerEnter:C", "C:TriggerEnter:V",
                                                             "V:TriggerEnter:W2", "W2:TriggerEnter:V"}));
}

TEST_F(TriggerTest, ReceiversAreTheTwoObjectsAndTheBodysObjectOnceEach) {
    GameObject& car = Object("Car", Vector3(0, 5, 0));
    car.AddComponent<ContactLog>();
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    // Positions are in world space even for children, so the hull surrounds the car at y = 5 and
    // ends at z = 2, short of the pole.
    Box("Hull", Vector3(0, 5, 0), Vector3(2, 1, 4), &car.transform()).gameObject().AddComponent<ContactLog>();
    SphereCollider& sensor = Ball("Sensor", Vector3(0, 5, 2), 1.0f, &car.transform());
    sensor.SetIsTrigger(true);
    sensor.gameObject().AddComponent<ContactLog>();
    // The body's own collider and a trigger on the body's own object: no
    // reports against the body's colliders.
    BoxCollider& own = car.AddComponent<BoxCollider>();
    own.SetIsTrigger(true);
    own.SetSize(Vector3(3, 3, 6));
    // The pole starts at z = 2.9. The sensor reaches z = 3 and so does the car's own trigger,
    // which makes two separate trigger pairs with it.
    BoxCollider& pole = Box("Pole", Vector3(0, 5, 3), Vector3(0.2f, 4, 0.2f));
    pole.gameObject().AddComponent<ContactLog>();
    Step();
    // The sensor pair has three receivers: Sensor, the body's object Car, and Pole. For the car's
    // own trigger, the collider's object and the body's object are the same, so Car hears that
    // pair once. Hull hears nothing.
    EXPECT_THAT(LogWith("Enter"),
                UnorderedElementsAreArray({"Sensor:TriggerEnter:Pole", "Car:TriggerEnter:Pole", "Pole:TriggerEnter:Sensor",
                                           "Car:TriggerEnter:Pole", "Pole:TriggerEnter:Car"}));
}

// Deactivates or destroys another object from its trigger callback.
class Sweeper : public MonoBehaviour {
public:
    Ref<GameObject> victim;
    bool destroy = false;

protected:
    void OnTriggerEnter(Collider&) override {
        // The callback runs for each visitor that enters, so the victim may already be gone by a
        // later call.
        if (GameObject* v = victim.Get()) {
            if (destroy) Destroy(v);
            else v->SetActive(false);
        }
    }
};

TEST_F(TriggerTest, AReceiverDeactivatedOrDestroyedEarlierInTheDispatchGetsNothing) {
    for (bool destroy : {false, true}) {
        BoxCollider& t = MakeTrigger();
        Sweeper& sweeper = t.gameObject().AddComponent<Sweeper>();
        SphereCollider& first = MakeVisitor(Vector3(0.5f, 0, 0));
        // The log reads names when a callback arrives, so renaming before the step is enough to
        // tell the two visitors apart.
        first.gameObject().SetName("V1");
        SphereCollider& second = MakeVisitor(Vector3(-0.5f, 0, 0));
        second.gameObject().SetName("V2");
        const Ref<GameObject> victim(&second.gameObject());
        sweeper.victim = victim;
        sweeper.destroy = destroy;
        Step();
        // The colon limits the match to lines V2 received; where V2 is the other object, its name
        // ends the line. The trigger hears a pair before its visitor, so the sweeper acts in time
        // even if V2's pair comes first.
        EXPECT_THAT(LogWith("V2:"), IsEmpty()) << (destroy ? "destroyed" : "deactivated");
        EXPECT_EQ(LogWith("V1:TriggerEnter").size(), 1u);
        DestroyImmediate(&t.gameObject());
        DestroyImmediate(&first.gameObject());
        if (victim) DestroyImmediate(victim.Get());
        ContactLog::Lines().clear();
    }
}

TEST_F(TriggerTest, TriggersAreDeliveredBeforeCollisionsAndDisabledBehavioursHearThem) {
    Ground().gameObject().AddComponent<ContactLog>();
    BoxCollider& t = MakeTrigger();
    t.transform().SetPosition(Vector3(0, 0.5f, 0));
    t.GetComponent<ContactLog>()->SetEnabled(false);  // contact hooks ignore `enabled`
    // The ball starts 0.005 above the slab and inside the trigger, so both kinds of enter are
    // expected from the single step below.
    SphereCollider& ball = Ball("B", Vector3(0, 0.505f, 0), 0.5f);
    Body(ball);
    ball.gameObject().AddComponent<ContactLog>();
    Step();
    const auto& lines = ContactLog::Lines();
    // Asserted first because the iterators below step two lines into the log. The trigger also
    // overlaps the ground, but both are static, so that pair adds no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 2),
                UnorderedElementsAreArray({"T:TriggerEnter:B", "B:TriggerEnter:T"}));
    // Order is fixed between the two halves but left open within each.
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 2, lines.end()),
                UnorderedElementsAreArray({"ground:CollisionEnter:B", "B:CollisionEnter:ground"}));
}

}  // namespace
}  // namespace sky::physicstest
