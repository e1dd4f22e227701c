// The bot under telekinesis and pushes: its resistance with recovery, the
// level gate of a grab, the shove of a resisting bot, and the get-up with
// its distance, sliding and ground tests, the help request, and a bot
// without a ragdoll standing up after a knock-down.
#include <gtest/gtest.h>

#include <functional>

#include "bots/BotCanvas.h"
#include "bots/DialogCanvas.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

// Wears bots down, grabs, pulls, shoves and knocks them over, then follows them until they stand
// again or die. Resistance comes first: it has to recover before a bot can resist, holding the
// spell drains it, and at zero the bot can be dragged. A bot that falls runs a countdown of
// gettingUpTime, at whose end distance, sliding and ground decide what happens. The quest events
// count get-ups and kills, so tests clear them before the fall, and tests that loop over cases
// destroy a surviving bot before the next one.
class PatrollingBotTelekinesisTest : public BotBrainTest {
protected:
    void SetUp() override {
        BotBrainTest::SetUp();
        MakeHero(Vector3(0, 0, -20));
        game->upgradeValues[PlayerUpgrade::TelekinesisMagic] = 4;  // the wear rate, with no weapon
    }

    // The setting of 5 is scaled by the level: a level 2 bot recovers to 10, a level 1 bot to 5.
    // Recovery takes 3 s, which is why the tests first wait 3.05 s to get a bot that resists.
    PatrollingBot& Resisting(int level, bool civilian = false) {
        return Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)}, [=](PatrollingBot& b) {
            b.telekinesisResistance = 5;
            b.telekinesisTimeRecover = 3;
            b.botLevel = level;
            b.isCivilianNpc = civilian;
        });
    }

    // Holds the spell on the bot for `seconds`, as a damage volume does each frame.
    void Hold(PatrollingBot& bot, float seconds) {
        // Adding a half rounds to the nearest frame count, so 0.1 s gives 5 frames even if the
        // division comes out slightly below 5.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            bot.UpdateTelekinesisResistance();
            Step();
        }
    }
};

TEST_F(PatrollingBotTelekinesisTest, AFreshBotIsDraggableThreeSecondsThenWearsDownInTwoAndAHalfAtLevelTwo) {
    // Equal to the bot's level, so the level gate lets the later grab through.
    game->magicLevels[MagicSchool::Telekinesis] = 2;
    PatrollingBot& bot = Resisting(2);
    Step();
    EXPECT_TRUE(bot.IsDraggable());
    StepSeconds(3.05f);
    EXPECT_FALSE(bot.IsDraggable());
    EXPECT_FLOAT_EQ(bot.CurrentTelekinesisResistance(), 10);
    // Put on patrol first, so that Attack after a single update can be traced to the spell.
    bot.SwitchState<PatrolBotState>();
    bot.UpdateTelekinesisResistance();
    EXPECT_EQ(StateOf(bot), "Attack");  // it turns on its attacker
    Step();
    // One update was already made above, so 49 more complete one second: 10 - 4 * 1 = 6.
    Hold(bot, 1.0f - kFrame);
    EXPECT_NEAR(bot.CurrentTelekinesisResistance(), 6, 0.1f);
    const GameObject& bar = bot.botCanvas->GetTelekinesisResistCanvas()->gameObject();
    EXPECT_FALSE(bar.activeSelf());  // the bar shows below the unscaled setting
    // Two more points go, which leaves 4. That is below the unscaled 5 though not below the scaled
    // 10, so the bar appears now.
    Hold(bot, 0.5f);
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_FALSE(bot.IsDraggable());
    // The last 4 points take 1 s; the extra frame makes sure that zero is reached.
    Hold(bot, 1.02f);
    EXPECT_TRUE(bot.IsDraggable());
    // Worn down, it stays draggable: the clock is parked until a drag ends.
    StepSeconds(5.0f);
    EXPECT_TRUE(bot.IsDraggable());
    Rigidbody& hand = GameObject::Create("Hand").AddComponent<Rigidbody>();
    hand.SetIsKinematic(true);
    bot.StartDragging(&hand);
    EXPECT_TRUE(bot.IsDragging());
    EXPECT_TRUE(bot.IsFrozen());
    bot.EndDragging();
    // The 3 s recovery starts at the end of the drag: at 2.9 s the bot can still be grabbed, at
    // 3.1 s it resists in full again.
    StepSeconds(2.9f);
    EXPECT_TRUE(bot.IsDraggable());
    StepSeconds(0.2f);
    EXPECT_FALSE(bot.IsDraggable());
    EXPECT_FLOAT_EQ(bot.CurrentTelekinesisResistance(), 10);
}

TEST_F(PatrollingBotTelekinesisTest, ACivilianWornDownPanics) {
    PatrollingBot& civ = Resisting(1, true);
    StepSeconds(3.05f);
    // A tenth of a second takes 0.4 of the 5 points, so panic comes as soon as the spell bites,
    // not when the resistance is gone.
    Hold(civ, 0.1f);
    EXPECT_EQ(StateOf(civ), "Panic");
}

TEST_F(PatrollingBotTelekinesisTest, GrabbingABotAboveTheHerosLevelShowsTheLevelTextOnceASecondAndGrabsNothing) {
    game->magicLevels[MagicSchool::Telekinesis] = 2;
    PatrollingBot& bot = Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)},
                               [](PatrollingBot& b) { b.botLevel = 3; });
    Step();
    ui->log.calls.clear();
    Rigidbody& hand = GameObject::Create("Hand").AddComponent<Rigidbody>();
    bot.StartDragging(&hand);
    StepSeconds(0.5f);
    bot.StartDragging(&hand);
    StepSeconds(0.6f);
    bot.StartDragging(&hand);
    // Three tries at 0, 0.5 and 1.1 s: the middle one falls within a second of the first and shows
    // nothing, so two texts remain.
    EXPECT_EQ(ui->log.Named("ShowStatusText"), (std::vector<std::string>(2, "ShowStatusText(TELEKINESIS Lvl 3 required)")));
    EXPECT_FALSE(bot.IsDragging());
    EXPECT_FALSE(bot.IsInRagdoll());
}

TEST_F(PatrollingBotTelekinesisTest, ABlastOnAResistingBotCostsResistanceAndShovesItUnlessGroundIsInTheWay) {
    struct Case {
        const char* name;
        bool wall;
        float moved;
    };
    for (const Case& c : {Case{"open", false, 0.55f}, Case{"a wall 0.5 m behind", true, 0.0f}}) {
        PatrollingBot& bot = Resisting(1);
        StepSeconds(3.05f);
        const Vector3 start = bot.transform().position();
        // The wall's near face is 0.9 - 0.2 = 0.7 m from the bot's centre, on the side the shove
        // drives it to.
        GameObject* wall = c.wall ? &Block("Wall", start + Vector3(0.9f, 1, 0), Vector3(0.4f, 2, 2), "Ground") : nullptr;
        // Coming from 3 m on the -x side, the blast drives the bot towards +x. It costs 2 of the 5
        // points, and since 3 are left the bot keeps its feet.
        bot.Push(10, start - Vector3(3, 0, 0), 5, 2, 0, nullptr);
        // Ends with the shove, or after one second at the latest, so a shove that never stops
        // fails the next check instead of hanging the test.
        for (int i = 0; i < 50 && bot.IsShoving(); ++i) Step();
        EXPECT_FALSE(bot.IsShoving()) << c.name;
        EXPECT_NEAR(bot.CurrentTelekinesisResistance(), 3, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(bot.currentHealth, bot.maxHealth) << c.name;
        EXPECT_FALSE(bot.IsInRagdoll()) << c.name;
        // Without a wall this asks for at least 0.54 m. With one it allows just a hair backwards,
        // and the check below bounds the other side.
        EXPECT_GE(bot.transform().position().x - start.x, c.moved - 0.01f) << c.name;
        if (c.wall) {
            EXPECT_NEAR(bot.transform().position().x, start.x, 0.05f) << c.name;
        } else {
            EXPECT_TRUE(bot.navAgent->enabled()) << c.name;
        }
        // Both cases use the same spot, so a bot or wall left behind would stand in the way of the
        // next.
        world->DestroyImmediate(&bot.gameObject());
        if (wall) world->DestroyImmediate(wall);
    }
}

TEST_F(PatrollingBotTelekinesisTest, AKnockedDownBotGetsUpWhereItCanWalkElseDies) {
    struct Case {
        const char* name;
        Vector3 heroAt;
        bool offMesh;  // thrown onto a ledge that no agent can walk to
        bool standsUp;
    };
    // The ledge lies 60 m out and about 63 m from the hero, well inside 100 m, so there it is the
    // missing path that kills, not the distance.
    const Case cases[] = {
        {"on the yard", Vector3(0, 0, -20), false, true},
        {"beyond 100 m of the hero", Vector3(0, 0, -150), false, false},
        {"on a ledge without a path", Vector3(0, 0, -20), true, false},
    };
    for (const Case& c : cases) {
        hero->transform().SetPosition(c.heroAt);
        PatrollingBot& bot = Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)});
        Ref<PatrollingBot> ref(&bot);
        Step();
        quests->events.clear();
        bot.Push(1, Vector3(0, 0, -1), 3, 1, 0, nullptr);
        ASSERT_TRUE(bot.IsInRagdoll()) << c.name;
        if (c.offMesh) {
            Block("Ledge", Vector3(60, -0.5f, 0), Vector3(4, 1, 4), "Ground");
            bot.transform().SetPosition(Vector3(60, 0.1f, 0));  // the body goes along
        }
        StepSeconds(bot.gettingUpTime + 0.5f);
        // The reference is asked first: a bot that died is already destroyed, and && then keeps
        // IsInRagdoll from being called on it.
        EXPECT_EQ(ref && !bot.IsInRagdoll(), c.standsUp) << c.name;
        EXPECT_EQ(quests->events["OnBotGetUp"], c.standsUp ? 1 : 0) << c.name;
        if (!c.standsUp) {
            EXPECT_FALSE(ref) << c.name;  // died and went at once
            EXPECT_EQ(quests->events["OnEnemyKilled"], 1) << c.name;
        } else {
            EXPECT_GT(bot.TimerPatrolBanned(), 8.0f) << c.name;
            world->DestroyImmediate(&bot.gameObject());
        }
    }
}

TEST_F(PatrollingBotTelekinesisTest, AStillSlidingRagdollWaitsAnotherFullCountdown) {
    PatrollingBot& bot = Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)});
    Step();
    bot.Push(1, Vector3(0, 0, -1), 3, 1, 0, nullptr);
    StepSeconds(bot.gettingUpTime - 0.1f);
    // These ten frames last 0.2 s and carry the fall past the end of its countdown. The speed is
    // set again before each step, as the floor would otherwise brake the body.
    for (int i = 0; i < 10; ++i) {
        bot.ragdoll->hips->SetVelocity(Vector3(2, 0, 0));
        Step();
    }
    EXPECT_TRUE(bot.IsInRagdoll());
    // The countdown started afresh about 0.1 s ago, so almost all of it is left.
    EXPECT_GT(bot.TimeToGetUp(), bot.gettingUpTime - 0.2f);
}

TEST_F(PatrollingBotTelekinesisTest, ATrappedHostageAsksForHelpAndThanksOnceUp) {
    PatrollingBot& hostage = Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)},
                                   [](PatrollingBot& b) { b.isHelpBegging = true; });
    Step();
    hostage.Push(1, Vector3(0, 0, -1), 3, 1, 0, nullptr);
    StepSeconds(1.0f);  // lies on the ground
    const Vector3 hips = hostage.ragdoll->hips->transform().position();
    // The underside hangs 1.2 - 0.15 = 1.05 m above the hips: free of the lying body, but too low
    // to stand up under.
    GameObject& slab = Block("Slab", hips + Vector3(0, 1.2f, 0), Vector3(3, 0.3f, 3), "Ground");
    Step();
    // Read one frame after the slab appears, once the bot has had a chance to notice it. From here
    // the value must not move at all.
    const float countdown = hostage.TimeToGetUp();
    StepSeconds(0.5f);
    EXPECT_TRUE(hostage.NeedHelp());
    EXPECT_TRUE(hostage.dialogCanvas->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hostage.TimeToGetUp(), countdown);  // the countdown waits for room
    world->DestroyImmediate(&slab);
    StepSeconds(hostage.gettingUpTime + 0.5f);
    EXPECT_FALSE(hostage.IsInRagdoll());
    EXPECT_FALSE(hostage.NeedHelp());
    EXPECT_FALSE(hostage.dialogCanvas->gameObject().activeSelf());
}

TEST_F(PatrollingBotTelekinesisTest, ABotWithoutARagdollStandsUpAfterAKnockDown) {
    // With no ragdoll to look at, the capsule tells whether the bot is down: off while it lies, on
    // once it stands. The callback hands the pointer out.
    CapsuleCollider* body = nullptr;
    PatrollingBot& plain = Bot("Plain", Vector3(5, 0, 5), [&](PatrollingBot& b) {
        b.gettingUpTime = 2;
        body = &b.gameObject().AddComponent<CapsuleCollider>();
    });
    CapsuleCollider& capsule = *body;
    Step();
    quests->events.clear();
    plain.Push(1, Vector3(5, 0, 4), 3, 1, 0, nullptr);
    EXPECT_FALSE(capsule.enabled());
    // gettingUpTime is 2 s here, so the checks at 1.9 and 2.1 s close in on the moment from both
    // sides.
    StepSeconds(1.9f);
    EXPECT_FALSE(capsule.enabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(capsule.enabled());
    EXPECT_EQ(quests->events["OnBotGetUp"], 1);
    EXPECT_GT(plain.TimerPatrolBanned(), 9.0f);
}

// A ragdoll let go of after a grab or a pull, or thrown down with its hips
// moved by code, lies on the floor until its countdown ends, then gets up
// once through the get-up: animation, ban and the quests' report; on its
// feet the countdown is over for good.
TEST_F(PatrollingBotTelekinesisTest, ARagdollLetGoAfterAGrabAPullOrATeleportGetsUpOnceAfterItsCountdown) {
    game->magicLevels[MagicSchool::Telekinesis] = 5;
    Rigidbody& hand = GameObject::Create("Hand").AddComponent<Rigidbody>();
    hand.SetIsKinematic(true);
    struct Case {
        const char* name;
        std::function<void(PatrollingBot&)> handle;
    };
    const Case cases[] = {
        {"grabbed, carried and let go",
         [&](PatrollingBot& bot) {
             hand.transform().SetPosition(Vector3(0, 2, 0));
             bot.StartDragging(&hand);
             for (int i = 0; i < 50; ++i) {
                 // Carries the bot 0.06 m a frame, about 3 m/s, up to x = 2.94 and 2 m above the
                 // floor, so it is let go in mid-air and moving.
                 hand.transform().SetPosition(Vector3(0.06f * static_cast<float>(i), 2, 0));
                 Step();
             }
             bot.EndDragging();
         }},
        {"pulled and let go",
         [&](PatrollingBot& bot) {
             for (int i = 0; i < 25; ++i) {
                 bot.Pull(400, Vector3(0, 1, -6), false);
                 Step();
             }
             bot.EndPulling();
         }},
        {"thrown down, its hips moved by code",
         [&](PatrollingBot& bot) {
             bot.Push(1, Vector3(0, 0, -1), 3, 1, 0, nullptr);
             Step();
             Transform& hips = *bot.ragdoll->HipsTransform();
             // Moves the hips without touching the bot's own transform, so the body and the bot
             // are no longer where the fall left them.
             hips.SetPosition(hips.position() + Vector3(2, 0.3f, 0));
         }},
    };
    for (const Case& c : cases) {
        PatrollingBot& bot = Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)});
        Step();
        quests->events.clear();
        c.handle(bot);
        ASSERT_TRUE(bot.IsInRagdoll()) << c.name;
        StepSeconds(bot.gettingUpTime - 0.5f);
        EXPECT_TRUE(bot.IsInRagdoll()) << c.name;  // on the floor, not yet up
        // A body still sliding at the end begins another full countdown, so the moment of standing
        // up varies; ten more seconds are the limit.
        for (int i = 0; i < static_cast<int>(10.0f / kFrame) && bot.IsInRagdoll(); ++i) Step();
        EXPECT_FALSE(bot.IsInRagdoll()) << c.name;
        EXPECT_EQ(quests->events["OnBotGetUp"], 1) << c.name;
        EXPECT_GT(bot.TimerPatrolBanned(), 8.0f) << c.name;
        // On its feet, it counts down no more: no second get-up, no endless wait.
        StepSeconds(bot.gettingUpTime + 1.0f);
        EXPECT_LE(bot.TimeToGetUp(), 0.0f) << c.name;
        EXPECT_FALSE(bot.IsInRagdoll()) << c.name;
        EXPECT_TRUE(bot.navAgent->enabled()) << c.name;
        EXPECT_EQ(quests->events["OnBotGetUp"], 1) << c.name;
        world->DestroyImmediate(&bot.gameObject());
    }
}

}  // namespace
}  // namespace sky::test
