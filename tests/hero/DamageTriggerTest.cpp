// Damage triggers: whom they may hurt, ticks per target and the timer a
// departure drops, a kill by barrel, and the telekinesis grab: capacity,
// bots taken once, wear, bodies destroyed while held, and the release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hero/DebuffInfo.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

// Runs real triggers against recording targets. Most tests switch the volume on and step the
// world. The one on owners and tags asks the trigger directly and needs no physics.
class DamageTriggerTest : public WeaponsTest {
protected:
    // Shared by several targets through MirrorTo, so that calls on different objects can be put in
    // one sequence. Their own logs cannot tell who came first.
    CallLog order;

    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
    }

    // A 2 m trigger volume at the origin, off until the test switches it on;
    // with `anchor` a kinematic drag body below it.
    DamageTrigger& MakeTrigger(MagicSchool school, float tick, float period, bool anchor = false) {
        GameObject& go = GameObject::Create("Volume");
        // Off while it is built, so the trigger's settings and the test's targets can be in place
        // before it first takes effect.
        go.SetActive(false);
        go.AddComponent<SphereCollider>().SetIsTrigger(true);
        // Targets one metre from the centre are inside, and one moved to ten metres is clearly
        // out.
        go.GetComponent<SphereCollider>()->SetRadius(2);
        if (anchor) {
            GameObject& body = GameObject::Create("DragBody", &go.transform());
            // Kinematic, so forces from the bodies dragged by it do not move it.
            body.AddComponent<Rigidbody>().SetIsKinematic(true);
        }
        DamageTrigger& t = go.AddComponent<DamageTrigger>();
        t.magicSchool = school;
        // Equal bounds make each tick the same amount, which the exact log lines below rely on.
        t.tickDamageMin = t.tickDamageMax = tick;
        t.tickPeriod = period;
        return t;
    }

    // Gives the object a tag but no collider or place, so it suits only tests that hand it to the
    // trigger themselves.
    template <class T = TestHittable>
    T& Object(const std::string& name, const std::string& tag) {
        GameObject& go = GameObject::Create(name);
        go.SetTag(tag);
        return go.AddComponent<T>();
    }
};

TEST_F(DamageTriggerTest, WhomATriggerMayHurtDependsOnItsOwnerAndTheTags) {
    DamageTrigger& trigger = MakeTrigger(MagicSchool::None, 1, 1);
    TestPlayerController& hero = MakeOwner();
    TestHittable& bot = Object("Bot", "Enemy");
    TestHittable& otherBot = Object("Other", "Enemy");
    TestHittable& prop = Object("Prop", "DestructibleObstacle");
    struct Case {
        const char* name;
        IHittable* owner;
        bool damagePlayer;
        IHittable* target;
        bool enemy;
    };
    // Neighbouring rows mostly change one thing. The bot's trigger and the hero, for example,
    // appear twice with only damagePlayer different.
    const Case cases[] = {
        {"no owner: everyone", nullptr, true, &hero, true},
        {"no owner, the hero spared", nullptr, false, &hero, false},
        {"never the owner", &bot, true, &bot, false},
        {"a bot's trigger spares bots", &bot, true, &otherBot, false},
        {"a bot's trigger hurts the hero", &bot, true, &hero, true},
        {"unless the hero is spared", &bot, false, &hero, false},
        {"the hero's trigger hurts props", &hero, true, &prop, true},
        {"nothing is no target", &hero, true, nullptr, false},
    };
    for (const Case& c : cases) {
        // One trigger serves all rows, so both settings are written each time and nothing carries
        // over from the row before.
        trigger.SetOwner(c.owner);
        trigger.damagePlayer = c.damagePlayer;
        EXPECT_EQ(trigger.IsEnemyTarget(c.target), c.enemy) << c.name;
    }
}

TEST_F(DamageTriggerTest, ATargetInsideIsHitOncePerPeriodAndLeavingDropsItsTimer) {
    DamageTrigger& trigger = MakeTrigger(MagicSchool::Fire, 4, 1);
    trigger.debuffToApply = Ref<DebuffInfo>(&MakeDebuff("Burn", MagicSchool::Fire));
    trigger.gameObject().SetActive(true);
    // Scales the tick: 4 times 0.5 gives the 2 in the log. It is set before the target exists, so
    // the first hit already has it.
    trigger.SetDamageModifier(0.5f);
    TestHittable& target = MakeTarget("Target", Vector3(1, 0, 0));
    Step(2);
    EXPECT_EQ(target.log.calls, (std::vector<std::string>{"GetDamage(2, Fire, true)", "ApplyDebuff(Burn)"}));
    // Half of the one-second period, too early for a second hit.
    StepSeconds(0.5f);
    EXPECT_EQ(target.log.Count("GetDamage"), 1);
    // Leaves with about half the period still to run. Had its timer been kept, the return a few
    // frames later would find it waiting and the count would stay at 1.
    target.transform().SetPosition(Vector3(10, 0, 0));
    Step(2);
    EXPECT_TRUE(trigger.Timers().empty());
    target.transform().SetPosition(Vector3(1, 0, 0));
    Step(2);
    EXPECT_EQ(target.log.Count("GetDamage"), 2);  // back inside: hit at once
}

// Both cases end with a dead bot after the same two hits. Only the school differs, and only None
// counts as a kill by barrel.
TEST_F(DamageTriggerTest, ANoneSchoolTickThatKillsABotIsOneKillByBarrel) {
    struct Case {
        MagicSchool school;
        int kills;
    };
    for (const Case c : {Case{MagicSchool::None, 1}, Case{MagicSchool::Fire, 0}}) {
        SCOPED_TRACE(EnumName(c.school));
        // The cases share one world and one quests fake, so the first case's count is cleared
        // before the second.
        quests->events.clear();
        DamageTrigger& trigger = MakeTrigger(c.school, 10, 0.1f);
        TestBot& bot = MakeBot(Vector3(1, 0, 0));
        // Hits of 10 take this to 5 and then below zero, so the second one kills. The second of
        // stepping has room for about ten ticks, which makes the count of 2 a real limit.
        bot.currentHealth = 15;
        trigger.gameObject().SetActive(true);
        StepSeconds(1.0f);
        EXPECT_TRUE(bot.IsDead());
        EXPECT_EQ(bot.log.Count("GetDamage"), 2);  // no tick on the dead bot
        EXPECT_EQ(quests->events["OnKillByBarrel"], c.kills);
        Destroy(&trigger.gameObject());
        Destroy(&bot.gameObject());
        // Lets the destruction go through, so the next trigger and bot do not meet the old pair.
        Step();
    }
}

class TelekinesisGrabTest : public DamageTriggerTest {
protected:
    void SetUp() override {
        DamageTriggerTest::SetUp();
        // The 3 is not dealt as ticks by the grab. It comes out at the release, as the second
        // value of PushFromPlayer, multiplied by the damage modifier.
        grab = &MakeTrigger(MagicSchool::Telekinesis, 3, 0.1f, true);
        grab->telekineticCapacity = 10;
        grab->telekinesisPushForce = 12;
    }

    // Hands the grab what it decides by: the weight, counted against the capacity of 10, and
    // whether the body can be dragged.
    TestTelekineticBody& Body(const std::string& name, const Vector3& at, int weight, bool draggable = true) {
        TestTelekineticBody& b = MakeTarget<TestTelekineticBody>(name, at);
        b.weight = weight;
        b.draggable = draggable;
        return b;
    }

    DamageTrigger* grab = nullptr;
};

// Two bodies of 4 make 8, and a third would make 12, over the limit of 10. Which two are taken is
// left open, so the test adds up the drags instead of naming bodies.
TEST_F(TelekinesisGrabTest, BodiesAreTakenWithinTheCapacityWithoutDamageAndWornEveryFrame) {
    TestTelekineticBody& a = Body("A", Vector3(1, 0, 0), 4);
    TestTelekineticBody& b = Body("B", Vector3(-1, 0, 0), 4);
    TestTelekineticBody& c = Body("C", Vector3(0, 0, 1), 4);
    // Its weight of 1 would still fit beside the 8 already held, so only its not being draggable
    // keeps it out.
    TestTelekineticBody& stiff = Body("Stiff", Vector3(0, 0, -1), 1, false);
    grab->gameObject().SetActive(true);
    StepSeconds(0.5f);
    EXPECT_EQ(grab->GetCurrentTelekineticCapacity(), 8);
    EXPECT_EQ(grab->GetHeldBodies().size(), 2u);
    int held = 0;
    for (TestTelekineticBody* body : {&a, &b, &c}) {
        held += body->log.Count("StartDragging");
        EXPECT_LE(body->log.Count("StartDragging"), 1) << body->name();
        EXPECT_EQ(body->log.Count("GetDamage"), 0) << body->name();  // the grab deals none
        // Holds for the body left out as well: the wear does not depend on being held. A lower
        // bound is used, so the exact number of frames does not matter.
        EXPECT_GE(body->log.Count("UpdateTelekinesisResistance"), 20) << body->name();
    }
    EXPECT_EQ(held, 2);
    EXPECT_EQ(stiff.log.Count("StartDragging"), 0);
    EXPECT_GE(stiff.log.Count("UpdateTelekinesisResistance"), 20);
}

TEST_F(TelekinesisGrabTest, ABotIsTakenOnceWhateverItsWeightAndAResistingBotNot) {
    TestBot& heavy = MakeBot(Vector3(1, 0, 0), "Heavy");
    heavy.weight = 50;
    TestBot& immune = MakeBot(Vector3(-1, 0, 0), "Immune");
    immune.resists = {MagicSchool::Telekinesis};
    // Draggable, so that its resistance is the only reason for leaving it.
    immune.draggable = true;
    grab->gameObject().SetActive(true);
    StepSeconds(1.0f);  // ten ticks
    EXPECT_EQ(heavy.log.Count("StartDragging"), 1);
    // The bot's full weight is counted, so the sum may stand above the limit of 10.
    EXPECT_EQ(grab->GetCurrentTelekineticCapacity(), 50);
    EXPECT_EQ(grab->GetHeldBodies().size(), 1u);
    EXPECT_EQ(immune.log.Count("StartDragging"), 0);

    grab->gameObject().SetActive(false);
    EXPECT_EQ(heavy.log.Named("PushFromPlayer"), std::vector<std::string>{"PushFromPlayer(12, 3)"});
}

TEST_F(TelekinesisGrabTest, SwitchingOffDropsTheFocusedBodiesAndThrowsTheHeldOnesInOrder) {
    TestTelekineticBody& first = Body("First", Vector3(1, 0, 0), 4);
    TestTelekineticBody& second = Body("Second", Vector3(-1, 0, 0), 4);
    TestTelekineticBody& stiff = Body("Stiff", Vector3(0, 0, 1), 1, false);
    first.log.MirrorTo(order, "first.");
    second.log.MirrorTo(order, "second.");
    // Doubles the damage of the throw from 3 to 6 and leaves the force of 12 as it is.
    grab->SetDamageModifier(2);
    grab->gameObject().SetActive(true);
    StepSeconds(0.3f);
    // Clears only the shared log. What follows in it comes from the release alone: two calls for
    // each of the two held bodies.
    order.Clear();
    grab->gameObject().SetActive(false);
    // The stiff body was in the volume but never held, so it is let go without being thrown.
    EXPECT_EQ(stiff.log.Count("EndDragging"), 1);
    EXPECT_EQ(stiff.log.Count("PushFromPlayer"), 0);
    const std::vector<std::string> thrown = {"EndDragging()", "PushFromPlayer(12, 6)"};
    EXPECT_EQ(first.log.calls.end()[-2], thrown[0]);
    EXPECT_EQ(first.log.calls.back(), thrown[1]);
    ASSERT_EQ(order.calls.size(), 4u);
    // Six characters cover "first." and "second", enough to tell the bodies apart. Comparing them
    // shows both calls go to one body without fixing which is served first.
    EXPECT_EQ(order.calls[0].substr(0, 6), order.calls[1].substr(0, 6));  // one body, then the next
    EXPECT_EQ(grab->GetCurrentTelekineticCapacity(), 0);
    EXPECT_TRUE(grab->GetHeldBodies().empty());
    EXPECT_TRUE(grab->Timers().empty());
    EXPECT_EQ(second.log.Count("PushFromPlayer"), 1);
}

// Two bodies of 6 make 12, over the limit of 10, so one has to wait until the other's weight is
// given back.
TEST_F(TelekinesisGrabTest, ADestroyedHeldBodyIsLetGoAndItsWeightComesBack) {
    TestTelekineticBody& a = Body("A", Vector3(1, 0, 0), 6);
    TestTelekineticBody& b = Body("B", Vector3(-1, 0, 0), 6);
    grab->gameObject().SetActive(true);
    StepSeconds(0.3f);
    ASSERT_EQ(grab->GetCurrentTelekineticCapacity(), 6);
    // The order in which the bodies are met is not fixed, so the log tells which one was taken.
    // The held one must not be read after its destruction below.
    TestTelekineticBody& held = a.log.Count("StartDragging") ? a : b;
    TestTelekineticBody& waiting = &held == &a ? b : a;
    Destroy(&held.gameObject());
    StepSeconds(0.3f);
    EXPECT_EQ(waiting.log.Count("StartDragging"), 1);  // room for it now
    // Again 6, now for the other body: the lost weight was taken off before the new one was added.
    EXPECT_EQ(grab->GetCurrentTelekineticCapacity(), 6);
    grab->gameObject().SetActive(false);  // nothing touches the destroyed one
}

TEST_F(TelekinesisGrabTest, ABodyNoLongerDraggableIsDroppedFromTheHold) {
    TestTelekineticBody& body = Body("Body", Vector3(1, 0, 0), 4);
    grab->gameObject().SetActive(true);
    StepSeconds(0.2f);
    ASSERT_EQ(body.log.Count("StartDragging"), 1);
    // The body stays in the volume, so the flag alone makes the grab let go and give back its 4.
    body.draggable = false;
    StepSeconds(0.2f);
    EXPECT_EQ(body.log.Count("EndDragging"), 1);
    EXPECT_EQ(grab->GetCurrentTelekineticCapacity(), 0);
}

}  // namespace
}  // namespace sky::test
