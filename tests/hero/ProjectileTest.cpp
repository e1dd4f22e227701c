// Projectiles, arrows and bombs: what a hit does by the target's tag and
// the delay, waiting for a death, targets that vanish under a stuck
// projectile, piercing, ground areas and what never stops a flight, homing,
// pulling, the arrow's channel and the bomb's blast.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WorldFind.h"
#include "framework/ArrowEventSO.h"
#include "hero/Arrow.h"
#include "hero/Bomb.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

// Fires pooled projectiles at test targets and checks what each flight leaves behind: calls in the
// targets' logs, the projectile parked or stuck, areas and particles in the world. Fire takes a
// ball from the pool, restores the shared defaults, applies the test's changes and launches it for
// the owner made in SetUp. Tests then step frames, at 20 m/s or 0.4 m a frame unless they set
// another speed. Because balls are reused, a test may get one that has flown before.
class ProjectileTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        MakeOwner();
        ball = Template<Projectile>("prefabs/Ball.json");
    }

    // A ball from the pool at `from`, aimed along `direction`, set up by
    // `configure` and launched by the hero at `target`.
    Projectile& Fire(const Vector3& from, const Vector3& direction,
                     const std::function<void(Projectile&)>& configure = {}, IHittable* target = nullptr) {
        Projectile* p = PoolSystem::GetInstanceAtPosition(ball, from);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_NE(p, nullptr);
        // Copies come back with what a test changed: start from the template's.
        p->speed = 20;
        p->lifetime = 3;
        p->explosionDelay = 0;
        p->explodeOnCollision = true;
        p->pullForce = 0;
        p->isGuiding = false;
        p->dieAfterTargetDistance = false;
        // Runs after the defaults, so the test's values win, and before Launch, so the flight
        // starts with them.
        if (configure) configure(*p);
        // LookAt takes a point, not a direction, hence the sum. The length of the direction does
        // not affect the speed.
        p->transform().LookAt(from + direction);
        p->SetOwner(owner);
        p->Launch(target, 1.0f);
        return *p;
    }

    // Looks only at the object being switched off. Whether the pool holds it is a separate
    // question, asked through IsParked.
    static bool Parked(const Projectile& p) { return !p.gameObject().activeSelf(); }
    // Counts every particle object found in the world, left-overs of earlier blasts included, so
    // tests compare a count from before with one from after.
    int Puffs() const { return static_cast<int>(world->FindObjectsOfType<ParticlePooledObject>().size()); }

    PrefabTemplate<Projectile> ball;
};

// Samples a projectile right after each physics step, before the frame's
// updates: its contacts have run, its own update has not.
struct AfterPhysicsProbe : MonoBehaviour {
    Ref<Projectile> watched;
    std::vector<std::string> states;
    void Watch(Projectile& p) {
        // Held as a Ref, so the routine can still ask for the projectile after it has been
        // destroyed and gets null.
        watched = Ref<Projectile>(&p);
        StartRoutine(Sample());
    }
    Routine Sample() {
        for (;;) {
            // Resumes after the physics step and before the frame's updates, the only point where
            // a stuck ball can be told from one that ended in the contact.
            co_await WaitForFixedUpdate();
            const Projectile* p = watched.Get();
            // Null and switched-off are tested first, so a projectile that is gone reads as
            // "parked" whatever its stuck flag says.
            states.push_back(!p || !p->gameObject().activeSelf() ? "parked" : p->IsFixated() ? "stuck" : "flying");
        }
    }
};

TEST_F(ProjectileTest, AHitOnABotSticksUntilTheFrameUpdateWhileAHitOnAPropOrTheHeroEndsInTheContact) {
    struct Case {
        const char* tag;
        const char* afterHit;
    };
    for (const Case c : {Case{"Enemy", "stuck"}, Case{"DestructibleObstacle", "parked"}, Case{"Player", "parked"}}) {
        SCOPED_TRACE(c.tag);
        TestHittable& target = MakeTarget(c.tag, Vector3(0, 1, 3), c.tag);
        Projectile& p = Fire(Vector3(0, 1, 1), Vector3::forward());
        AfterPhysicsProbe& probe = GameObject::Create("Probe").AddComponent<AfterPhysicsProbe>();
        probe.Watch(p);
        // Stops in the very frame of the hit, so the probe's last sample belongs to that frame.
        // The bound of 30 frames ends the loop if nothing is ever hit.
        for (int i = 0; i < 30 && target.log.calls.empty(); ++i) Step();
        ASSERT_EQ(target.log.calls, std::vector<std::string>{"GetDamage(10, Fire, true)"});  // a periodic hit
        EXPECT_EQ(probe.states.back(), c.afterHit);
        EXPECT_TRUE(Parked(p));  // by the end of that frame in every case
        // Target and probe go before the next case, which puts its own target on the same spot;
        // the step lets the destruction take effect.
        Destroy(&target.gameObject());
        Destroy(&probe.gameObject());
        Step();
    }
}

TEST_F(ProjectileTest, WithADelayABotHoldsItForTheDelayAndAPropUntilItDies) {
    // Four metres apart, so each ball meets only the target straight ahead of it.
    TestHittable& bot = MakeTarget("Bot", Vector3(-2, 1, 3), "Enemy");
    TestHittable& prop = MakeTarget("Prop", Vector3(2, 1, 3), "DestructibleObstacle");
    const auto delayed = [](Projectile& p) { p.explosionDelay = 0.5f; };
    Projectile& inBot = Fire(Vector3(-2, 1, 1), Vector3::forward(), delayed);
    Projectile& inProp = Fire(Vector3(2, 1, 1), Vector3::forward(), delayed);
    StepSeconds(0.2f);
    ASSERT_TRUE(inBot.IsFixated());
    ASSERT_TRUE(inProp.IsFixated());
    EXPECT_TRUE(inProp.IsWaitingForTargetDeath());
    // The ball needs at most 0.1 s for the two metres to the bot, so its half-second delay has run
    // out 0.7 s after launch.
    StepSeconds(0.5f);
    EXPECT_TRUE(Parked(inBot));
    // Damage is dealt at the hit, and the later explosion does not deal it again.
    EXPECT_EQ(bot.log.Count("GetDamage"), 1);
    StepSeconds(2.0f);
    EXPECT_FALSE(Parked(inProp));  // its lifetime is over too, but it waits

    // It follows its target.
    prop.transform().SetPosition(Vector3(4, 2, 3));
    Step();
    // The ball keeps its place on the target's surface, not at its centre, so the tolerance leaves
    // room for the offset.
    EXPECT_LT((inProp.transform().position() - Vector3(4, 2, 3)).magnitude(), 0.6f);
    const int puffs = Puffs();
    // The fake only has to report itself dead: the waiting ball notices within the next frame and
    // goes off with one particle effect.
    prop.dead = true;
    Step();
    EXPECT_TRUE(Parked(inProp));
    EXPECT_EQ(Puffs(), puffs + 1);
}

TEST_F(ProjectileTest, AStuckProjectileWhoseTargetIsSwitchedOffOrDestroyedGoesBackToThePool) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        TestHittable& prop = MakeTarget("Prop", Vector3(0, 1, 3), "DestructibleObstacle");
        // The delay of a second is longer than the test runs, so the ball can only leave through
        // the loss of its target.
        Projectile& p = Fire(Vector3(0, 1, 1), Vector3::forward(), [](Projectile& q) { q.explosionDelay = 1; });
        StepSeconds(0.2f);
        ASSERT_TRUE(p.IsFixated());
        const int puffs = Puffs();
        if (destroy)
            Destroy(&prop.gameObject());
        else
            prop.gameObject().SetActive(false);
        Step(2);
        EXPECT_TRUE(Parked(p));
        // Being switched off is not enough, since a child of a switched-off target could look the
        // same; the pool itself must hold it.
        EXPECT_TRUE(PoolSystem::Instance()->IsParked(p));
        // A ball left as a child would be destroyed together with its target and be lost to the
        // pool.
        EXPECT_EQ(p.transform().parent(), nullptr);
        EXPECT_EQ(Puffs(), puffs);  // no blast where the target vanished
    }
}

TEST_F(ProjectileTest, APiercingProjectileHurtsEachTargetOnceAndIsNotStoppedByWalls) {
    TestHittable& first = MakeTarget("First", Vector3(0, 1, 3));
    MakeBox("Wall", "Wall", Vector3(0, 1, 5), Vector3(4, 4, 0.5f));
    TestHittable& second = MakeTarget("Second", Vector3(0, 1, 7));
    Projectile& p = Fire(Vector3(0, 1, 1), Vector3::forward(), [](Projectile& q) {
        q.explodeOnCollision = false;
        q.speed = 5;  // 0.1 m a frame: long inside each target
    });
    // 8 m of flight from z = 1 ends near z = 9, past the wall and both targets, and well within
    // the lifetime of 3 s.
    StepSeconds(1.6f);
    EXPECT_FALSE(Parked(p));
    EXPECT_GT(p.transform().position().z, 8.0f);
    // The ball spends several physics steps inside the target, so a count of 1 shows that it
    // remembers whom it has hurt.
    EXPECT_EQ(first.log.Count("GetDamage"), 1);
    EXPECT_EQ(second.log.Count("GetDamage"), 1);
}

TEST_F(ProjectileTest, OnlyGroundLeavesAnAreaAndTriggerVolumesNeverStopTheFlight) {
    MakeGround();
    GameObject& zone = MakeBox("Zone", "Default", Vector3(0, 1, 3), Vector3(4, 4, 1));
    zone.SetTag("Trigger");
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    owner->transform().SetPosition(Vector3(0, 0, -50));  // away from the areas
    // Falls 1 m for every 4 m ahead, so it meets the ground near z = 5 after about 0.8 s, having
    // crossed the zone around z = 3 on the way.
    Projectile& down = Fire(Vector3(0, 1, 1), Vector3(0, -1, 4), [](Projectile& q) { q.speed = 5; });
    StepSeconds(1.0f);
    ASSERT_TRUE(Parked(down));
    DamageArea* area = world->FindObjectOfType<DamageArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_LT(area->transform().position().y, 0.3f);
    EXPECT_GT(area->transform().position().z, 4.0f);  // past the "Trigger" zone
    EXPECT_EQ(area->GetOwner(), static_cast<IHittable*>(owner));

    // Without this the search below would find the first area again and say nothing about the
    // wall.
    PoolSystem::ReturnToPool(area);
    MakeBox("Wall", "Wall", Vector3(0, 1, 12), Vector3(4, 4, 0.5f));
    Projectile& ahead = Fire(Vector3(0, 1, 8), Vector3::forward());
    // The wall is reached after about 0.2 s; the ball bursts there but leaves no area, as that
    // takes ground.
    StepSeconds(0.5f);
    EXPECT_TRUE(Parked(ahead));
    EXPECT_EQ(world->FindObjectOfType<DamageArea>(), nullptr);

    GameObject& untagged = MakeBox("Untagged", "Default", Vector3(0, 1, -3), Vector3(4, 4, 1));
    untagged.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Projectile& back = Fire(Vector3(0, 1, -1), Vector3::back());
    StepSeconds(0.2f);
    EXPECT_TRUE(Parked(back));  // an untagged volume bursts it
}

TEST_F(ProjectileTest, HomingFindsTargetsOnlyAsWritten) {
    // Ahead and to the right, so any steering shows up as a growing x.
    TestBot& bot = MakeBot(Vector3(6, 0.9f, 10));
    // The search asks the fake enemy list, so this bot is the one found, wherever it stands.
    enemies->nearestAliveEnemy = Ref<PatrollingBot>(&bot);
    const auto guided = [](bool dynamic) {
        // Captures the flag by value, because the returned function runs after this call has
        // ended.
        return [dynamic](Projectile& q) {
            q.isGuiding = true;
            q.isDynamicGuiding = dynamic;
            q.guidingForce = 0.6f;
            // Half a second covers 4 m, so the balls are still on their way to the bot when their
            // x is read.
            q.speed = 8;
        };
    };
    Projectile& straight = Fire(Vector3(0, 1, 0), Vector3::forward(), guided(false));
    Projectile& seeking = Fire(Vector3(0, 1, 0), Vector3::forward(), guided(true));
    StepSeconds(0.5f);
    EXPECT_NEAR(straight.transform().position().x, 0.0f, 1e-4f);  // launched without a target: no search
    EXPECT_GT(seeking.transform().position().x, 0.5f);
    // The found bot has become the ball's target, just as if it had been given at launch.
    EXPECT_EQ(seeking.GetTargetHittable(), static_cast<IHittable*>(&bot));

    Projectile& aimed = Fire(Vector3(0, 1, 0), Vector3::forward(), guided(false), &bot);
    StepSeconds(0.5f);
    EXPECT_GT(aimed.transform().position().x, 0.5f);  // a given target is steered to
}

TEST_F(ProjectileTest, APullingProjectilePullsBotsWhileTheyStayAndLetsThemGo) {
    TestBot& bot = MakeBot(Vector3(0, 1, 4));
    Projectile& p = Fire(Vector3(0, 1, 3.2f), Vector3::forward(), [](Projectile& q) {
        q.pullForce = 30;
        q.explodeOnCollision = false;
        // The ball stands still and its widened collider reaches the bot 0.8 m away, so contact
        // depends only on where the test puts the bot.
        q.speed = 0;
        q.GetComponent<SphereCollider>()->SetRadius(1.5f);
    });
    Step(4);
    // More than one call shows that the pull is repeated while the bot stays. It is an ASSERT
    // because the next line reads the first call.
    ASSERT_GE(bot.log.Count("Pull"), 2);
    // The force comes from pullForce and the point is the ball's own position.
    EXPECT_EQ(bot.log.Named("Pull").front(), "Pull(30, (0.00, 1.00, 3.20), false)");
    // 6.8 m from the ball, far outside its reach, so the contact ends and the bot is let go once.
    bot.transform().SetPosition(Vector3(0, 1, 10));
    Step(2);
    EXPECT_EQ(bot.log.Count("EndPulling"), 1);

    bot.transform().SetPosition(Vector3(0, 1, 4));
    Step(3);
    p.Explode();  // ends while pulling: the bot is let go
    EXPECT_EQ(bot.log.Count("EndPulling"), 2);
}

TEST_F(ProjectileTest, ATargetDistanceWithoutATargetLeavesOnlyTheLifetime) {
    Projectile& p = Fire(Vector3(0, 1, 0), Vector3::forward(), [](Projectile& q) {
        q.dieAfterTargetDistance = true;
        q.speed = 1;
    });
    StepSeconds(1.0f);
    EXPECT_FALSE(Parked(p));
    // 3.1 s in all, just past the lifetime of 3 s; with no target there was no distance to end the
    // flight earlier.
    StepSeconds(2.1f);
    EXPECT_TRUE(Parked(p));

    // With a target: the launch distance to it (3 m off to the side), not the lifetime.
    TestBot& bot = MakeBot(Vector3(3, 1, 0));
    Projectile& q = Fire(Vector3(0, 1, 0), Vector3::forward(), [](Projectile& r) {
        r.dieAfterTargetDistance = true;
        r.speed = 1;
        // Long enough that the lifetime cannot be what ends this flight.
        r.lifetime = 10;
    }, &bot);
    // At 1 m/s the 3 m measured at launch take 3 s: still flying at 2.9 s, gone at 3.1 s. The ball
    // flies past the bot, so its present distance to it plays no part.
    StepSeconds(2.9f);
    EXPECT_FALSE(Parked(q));
    StepSeconds(0.2f);
    EXPECT_TRUE(Parked(q));
}

TEST_F(ProjectileTest, AnExplodedProjectileIsResetForItsNextFlight) {
    TestHittable& target = MakeTarget("Target", Vector3(0, 1, 3), "DestructibleObstacle");
    Projectile& p = Fire(Vector3(0, 1, 1), Vector3::forward());
    StepSeconds(0.3f);
    ASSERT_TRUE(Parked(p));
    Projectile& again = Fire(Vector3(0, 1, 1), Vector3::forward());
    // The rest means something only if the pool hands out the same ball again, hence the ASSERT.
    ASSERT_EQ(&again, &p);
    EXPECT_FALSE(again.IsFixated());
    StepSeconds(0.3f);
    // The list of targets already hurt belongs to one flight; if it survived the pool, the second
    // hit would be missing.
    EXPECT_EQ(target.log.Count("GetDamage"), 2);  // the same target again in a new flight
}

TEST_F(ProjectileTest, AnArrowAnnouncesItsExplosionToEveryListenerOnce) {
    Ref<ArrowEventSO> channel = AssetDatabase::Load<ArrowEventSO>("data/ArrowExploded.json");
    ASSERT_TRUE(channel);
    // Loaded as its base type, as weapons' projectiles are here; the cast below checks that the
    // prefab really carries an Arrow.
    const PrefabTemplate<Projectile> shard = Template<Projectile>("prefabs/Shard.json");
    Arrow* arrow = dynamic_cast<Arrow*>(PoolSystem::GetInstanceAtPosition(shard, Vector3(1, 2, 3)));
    ASSERT_NE(arrow, nullptr);
    arrow->Launch(nullptr, 1);
    arrow->Explode();  // nobody listens: nothing happens

    struct Listener : MonoBehaviour {
        std::vector<Vector3> heard;
        void Heard(Vector3 p) { heard.push_back(p); }
    };
    Listener& one = GameObject::Create("One").AddComponent<Listener>();
    Listener& two = GameObject::Create("Two").AddComponent<Listener>();
    channel->Subscribe(&one, &Listener::Heard);
    channel->Subscribe(&two, &Listener::Heard);
    arrow = dynamic_cast<Arrow*>(PoolSystem::GetInstanceAtPosition(shard, Vector3(4, 0, 2)));
    arrow->Launch(nullptr, 1);
    // Starts as true, so the test also fails if the callback is never called.
    bool parkedWhenHeard = true;
    channel->Subscribe(Callback<Vector3>::Bound(&one, 1, [&](Vector3) { parkedWhenHeard = !arrow->gameObject().activeSelf(); }));
    arrow->Explode();
    // Exactly one position: neither the earlier explosion at (1, 2, 3) nor a second announcement
    // may appear.
    EXPECT_EQ(one.heard, std::vector<Vector3>{Vector3(4, 0, 2)});
    EXPECT_EQ(two.heard, std::vector<Vector3>{Vector3(4, 0, 2)});
    EXPECT_FALSE(parkedWhenHeard);  // announced before it goes back
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

TEST_F(ProjectileTest, ABombPushesTheBotsStrictlyInsideItsRadiusAndRemovesItself) {
    TestBot& inside = MakeBot(Vector3(1, 0, 0), "Inside");
    // Exactly at the blast radius of 5, so this bot tells "inside" from "inside or on the edge".
    TestBot& edge = MakeBot(Vector3(5, 0, 0), "Edge");
    TestBot& far = MakeBot(Vector3(9, 0, 0), "Far");
    TestBot& dead = MakeBot(Vector3(-1, 0, 0), "Dead");
    dead.currentHealth = 0;
    GameObject& go = GameObject::Create("Bomb");
    // Kept inactive while it is set up, so the bomb wakes with its damage already in place.
    go.SetActive(false);
    Bomb& bomb = go.AddComponent<Bomb>();
    // Equal bounds fix the roll, so the log below can name the damage as 7.
    bomb.damageMin = bomb.damageMax = 7;
    go.SetActive(true);
    // The bomb has its default lifetime here: nothing at 2.9 s, the blast by 3.1 s.
    StepSeconds(2.9f);
    EXPECT_TRUE(inside.log.Named("Push").empty());
    StepSeconds(0.2f);
    EXPECT_EQ(inside.log.Named("Push"), std::vector<std::string>{"Push(100, (0.00, 0.00, 0.00), 5, 7, 3, null)"});
    for (const TestBot* b : {&edge, &far, &dead}) EXPECT_TRUE(b->log.Named("Push").empty()) << b->name();
    EXPECT_EQ(GameObject::Find("Bomb"), nullptr);

    GameObject& lone = GameObject::Create("Lone");
    lone.SetActive(false);
    // Far from the bots, to show that the bomb removes itself even when it pushes nobody.
    lone.transform().SetPosition(Vector3(50, 0, 50));
    lone.AddComponent<Bomb>().lifetime = 0.5f;
    lone.SetActive(true);
    StepSeconds(0.6f);
    EXPECT_EQ(GameObject::Find("Lone"), nullptr);
}

}  // namespace
}  // namespace sky::test
