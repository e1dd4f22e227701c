// The bot's behaviour machine: the switch's refusals and its re-run entry
// step, arrow alarms at squared 300 and 301, one
// patrol point, the 10 s chase, sight of a banned bot and stealth, melee
// reach 9 against 6, the gun's rhythm, panic, neighbours' alerts, the
// aggro tick, and the spawner's list errors.
#include <gtest/gtest.h>

#include "bots/BotAnimatorController.h"
#include "bots/BotGun.h"
#include "bots/BotsAggroHelper.h"
#include "engine/log/Log.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

// Drives bots through their behaviour states by hits, arrows, alerts, direct switches and plain
// waiting, and reads the state name and the timers afterwards. Bots that must walk or shoot come
// from Spawn with patrol points; where exact distances matter, a Statue stands still instead. The
// hero's place is part of each set-up: far off he stays out of a bot's sight, while near by he is
// the target. Time is counted in frames of 0.02 s, and a switch shows at once, so checks made
// right after a call need no step.
class PatrollingBotStatesTest : public BotBrainTest {
protected:
    // A bot made in code that stands still (no agent), with a head 1.5 m up.
    PatrollingBot& Statue(const std::string& name, const Vector3& at,
                          const std::function<void(PatrollingBot&)>& configure = {}) {
        // The head is in place before the test's own callback runs, so that callback can still
        // change it or add components to the finished bot.
        return Bot(name, at, [&](PatrollingBot& b) {
            GameObject& head = GameObject::Create("Head", &b.transform());
            head.transform().SetLocalPosition(Vector3(0, 1.5f, 0));
            b.headTramsform = Ref<Transform>(&head.transform());
            if (configure) configure(b);
        });
    }
};

TEST_F(PatrollingBotStatesTest, AnArrowAlarmsAnIdleBotWithinSquared300AndAPatrollingOneAnywhere) {
    MakeHero(Vector3(0, 0, -60));
    PatrollingBot& idle = Statue("Idle", Vector3::zero());
    Step();
    const Vector3 at = idle.transform().position();
    // The offsets are chosen for exact squares: 16, 6, 3 gives 256 + 36 + 9 = 301, and 10, 10, 10
    // gives 300. The limit itself still alarms.
    idle.ArrowExplode(at + Vector3(16, 6, 3));  // squared 301
    EXPECT_EQ(StateOf(idle), "Idle");
    idle.ArrowExplode(at + Vector3(10, 10, 10));  // squared 300
    EXPECT_EQ(StateOf(idle), "LookForPlayer");
    EXPECT_TRUE(idle.TimerPatrolBanned() > 9.9f);

    PatrollingBot& walker = Spawn(kMelee, Vector3(20, 0, 0), {Vector3(20, 0, -8), Vector3(20, 0, 8)});
    StepSeconds(3.2f);
    ASSERT_EQ(StateOf(walker), "Patrol");
    // 50 m away along x alone, a square of at least 2500 and far past the idle bot's limit: on
    // patrol the distance is not asked.
    walker.ArrowExplode(Vector3(-30, 0, 30));
    EXPECT_EQ(StateOf(walker), "LookForPlayer");
}

TEST_F(PatrollingBotStatesTest, TheSwitchRefusesALyingAConfiguredDeadAndADyingBotAndRerunsTheCurrentEntry) {
    MakeHero(Vector3(0, 0, -60));
    PatrollingBot& lying = Spawn(kMelee, Vector3(-10, 0, 0), {Vector3(-14, 0, 0), Vector3(-6, 0, 0)},
                                 [](PatrollingBot& b) { b.spawnInRagdollState = true; });
    PatrollingBot& dead = Spawn(kMelee, Vector3(0, 0, 0), {Vector3(-4, 0, 0), Vector3(4, 0, 0)},
                                [](PatrollingBot& b) { b.health = 0; });
    PatrollingBot& dying = Statue("Dying", Vector3(10, 0, 0));
    PatrollingBot& hunter = Spawn(kMelee, Vector3(20, 0, 0), {Vector3(16, 0, 0), Vector3(24, 0, 0)});
    Step();

    ASSERT_TRUE(lying.IsInRagdoll());
    lying.SwitchState<LookForPlayerState>();  // in ragdoll only the dying state is taken
    lying.SwitchState<FrozenBotState>();
    EXPECT_EQ(StateOf(lying), "Idle");
    lying.SwitchState<DyingBotState>();
    EXPECT_EQ(StateOf(lying), "Dying");

    // The reference turns false once the bot is destroyed. A bot configured with no health has to
    // remain in the scene, unlike one that dies during play.
    const Ref<PatrollingBot> deadRef(&dead);
    StepSeconds(1.0f);
    ASSERT_TRUE(deadRef);
    dead.SwitchState<LookForPlayerState>();  // starts dead and never changes state
    dead.SwitchState<DyingBotState>();
    dead.GetDamage(1, MagicSchool::None, false);
    EXPECT_EQ(StateOf(dead), "Idle");

    dying.Die();
    // Dying is final: neither resting nor hunting is taken after it.
    dying.SwitchState<IdleBotState>();
    dying.SwitchState<LookForPlayerState>();
    EXPECT_EQ(StateOf(dying), "Dying");

    // Hit from far behind, it hunts; an alert on the hunting bot restarts its chase.
    hunter.GetDamage(1, MagicSchool::None, false);
    StepSeconds(4.0f);
    // The same state object is read before and after the switch below, so the states are kept and
    // reused, not made anew for each entry.
    const LookForPlayerState* chase = hunter.FindState<LookForPlayerState>();
    ASSERT_EQ(StateOf(hunter), "LookForPlayer");
    // The chase starts at 10 s with the hit and 4 s have run, which leaves 6. Were a switch to the
    // current state ignored, the value would stay near 6 below.
    EXPECT_NEAR(chase->ReturnToPatrolDelay(), 6.0f, 0.05f);
    hunter.SwitchState<LookForPlayerState>();
    EXPECT_FLOAT_EQ(chase->ReturnToPatrolDelay(), LookForPlayerState::LookForPlayerMaxTime);
}

TEST_F(PatrollingBotStatesTest, OnePointIsWalkedToAndWaitedAtForEverAndAStartedIdleStaysIdle) {
    MakeHero(Vector3(0, 0, -60));
    PatrollingBot& bot = Spawn(kMelee, Vector3::zero(), {Vector3(6, 0, 0)});
    StepSeconds(3.2f);  // the first Idle skipped its entry step
    ASSERT_EQ(StateOf(bot), "Patrol");
    // Time enough to walk the 6 m and begin waiting at the point.
    StepSeconds(8.0f);
    const PatrolBotState* patrol = bot.FindState<PatrolBotState>();
    EXPECT_LE((bot.transform().position() - Vector3(6, 0, 0)).sqrMagnitude(), PatrolBotState::MinDistanceToTargetSqrt);
    EXPECT_GT(patrol->WaitTime(), 0);
    // Long enough for the wait to end. With a single point the next target is that same point, so
    // the bot neither leaves the state nor picks another place.
    StepSeconds(12.0f);
    EXPECT_EQ(StateOf(bot), "Patrol");
    EXPECT_EQ(patrol->TargetPoint(), Vector3(6, 0, 0));
    bot.SwitchState<IdleBotState>();
    // Longer than the 3.2 s that were enough for the first Idle to end. This one was entered
    // through the switch, so its entry step has run and it does not go over to patrol.
    StepSeconds(5.0f);
    EXPECT_EQ(StateOf(bot), "Idle");
}

TEST_F(PatrollingBotStatesTest, AnUnlistedBotPatrolsItsStartAndIsLoggedOnce) {
    MakeHero(Vector3(0, 0, -60));
    // Has to exist before the bot does, or the line written as the bot starts would be missed.
    LogCapture log;
    PatrollingBot& lone = Statue("Lone", Vector3(3, 0, 3));
    StepSeconds(4.0f);
    EXPECT_EQ(StateOf(lone), "Patrol");
    EXPECT_EQ(lone.PatrolPointPositions(), (std::vector<Vector3>{Vector3(3, 0, 3)}));
    int lines = 0;
    for (const LogLine& line : log.Lines())
        if (line.text.find("Lone: no spawner lists patrol points") != std::string::npos) ++lines;
    // Four seconds are 200 frames, so a message repeated on each frame would show up here as a
    // large count.
    EXPECT_EQ(lines, 1);
}

TEST_F(PatrollingBotStatesTest, SightIsDistanceAndAngleABannedBotSeesAnywhereAndStealthHides) {
    HidingHero& h = MakeHero(Vector3(0, 0, 10));
    PatrollingBot& bot = Statue("Watcher", Vector3::zero());  // facing +z
    Step();
    bot.SwitchState<LookForPlayerState>();
    // The question goes straight to the state object, so it can still be answered when the long
    // waits below have moved the bot on to another state.
    const LookForPlayerState* hunt = bot.FindState<LookForPlayerState>();
    struct Case {
        const char* name;
        Vector3 heroAt;
        bool banned, hidden, dead, visible;
    };
    // The last row is banned as well as dead: a banned bot would see a living hero there, so the
    // row shows that death outweighs the ban. In the same way the "banned, hidden" row shows that
    // stealth does.
    const Case cases[] = {
        {"ahead within 15 m", Vector3(0, 0, 10), false, false, false, true},
        {"ahead at 15 m exactly", Vector3(0, 0, 15), false, false, false, true},
        {"ahead beyond 15 m", Vector3(0, 0, 16), false, false, false, false},
        {"behind", Vector3(0, 0, -5), false, false, false, false},
        {"behind and far, banned", Vector3(0, 0, -40), true, false, false, true},
        {"ahead, hidden", Vector3(0, 0, 5), false, true, false, false},
        {"banned, hidden", Vector3(0, 0, 5), true, true, false, false},
        {"ahead, dead", Vector3(0, 0, 5), true, false, true, false},
    };
    for (const Case& c : cases) {
        h.transform().SetPosition(c.heroAt);
        h.Hide(c.hidden);
        h.dead = c.dead;
        // The ban outlives a row, so it must be waited out before a row without one; otherwise a
        // bot that sees anywhere would answer for a bot that needs distance and angle.
        if (c.banned) {
            bot.PatrolBanStatusActivate();
            Step();  // the frame counts the ban
        } else {
            while (bot.IsPatrolBanned() || bot.TimerPatrolBanned() > 0) StepSeconds(1.0f);
        }
        EXPECT_EQ(hunt->IsPlayerVisible(), c.visible) << c.name;
    }
}

TEST_F(PatrollingBotStatesTest, AHuntingBotChasesTenSecondsThenWatchesAndPatrolsOnceTheHeroIsGone) {
    HidingHero& h = MakeHero(Vector3(0, 0, 12));
    PatrollingBot& bot = Statue("Hunter", Vector3::zero());
    Step();
    bot.SwitchState<LookForPlayerState>();
    const LookForPlayerState* hunt = bot.FindState<LookForPlayerState>();
    StepSeconds(5.0f);
    EXPECT_NEAR(hunt->ReturnToPatrolDelay(), 5.0f, 0.05f);
    // 13 s in all, so the 10 s chase ran out about 3 s ago. The time alone does not end the hunt
    // while the hero, 12 m ahead, is in sight.
    StepSeconds(8.0f);
    EXPECT_EQ(StateOf(bot), "LookForPlayer");  // still sees him
    EXPECT_LE(hunt->ReturnToPatrolDelay(), 0.0f);
    h.Hide(true);
    // With the chase time already spent, one frame without sight is enough to go back to patrol.
    Step();
    EXPECT_EQ(StateOf(bot), "Patrol");
}

TEST_F(PatrollingBotStatesTest, AMeleeBotHuntsWithinSquared9AndAttacksWithinSquared6) {
    HidingHero& h = MakeHero(Vector3(0, 0, 2.8f));
    PatrollingBot& bot = Statue("Brute", Vector3::zero());
    Step();
    bot.PatrolBanStatusActivate();
    bot.SwitchState<LookForPlayerState>();
    Step();  // in reach for the chase: 7.84 <= 9
    EXPECT_EQ(StateOf(bot), "Attack");
    Step();  // ...but not for blows: 7.84 > 6, back to hunting
    EXPECT_EQ(StateOf(bot), "LookForPlayer");
    Step();
    EXPECT_EQ(StateOf(bot), "Attack");
    // 2.0 squared is 4, inside both limits. Between 6 and 9 the bot would change state on each
    // frame, so staying in Attack over several frames needs this shorter distance.
    h.transform().SetPosition(Vector3(0, 0, 2.0f));
    StepSeconds(0.6f);
    Step(3);
    EXPECT_EQ(StateOf(bot), "Attack");
    h.Hide(true);  // an attacking bot keeps attacking while the line of fire is open
    Step(3);
    EXPECT_EQ(StateOf(bot), "Attack");
}

TEST_F(PatrollingBotStatesTest, AGunBotStartsItsAnimationAtOnceAndFiresAboutASecondLaterEverySecond) {
    MakeHero(Vector3(0, 0, 6));
    PatrollingBot& gunner = Spawn(kGun, Vector3::zero(), {Vector3(-3, 0, 0), Vector3(3, 0, 0)},
                                  [](PatrollingBot& b) {
                                      b.attackPeriod = 1;
                                      b.attackAnimLength = 1;
                                  });
    StepSeconds(1.5f);  // the gun's first delay runs out
    gunner.SwitchState<AttackBotState>();
    Step();
    ASSERT_EQ(StateOf(gunner), "Attack");
    // The animation runs from the first frame, while the bullet leaves about a second later; the
    // two are checked apart for that reason.
    EXPECT_TRUE(gunner.AnimatorController()->IsAttackState());
    const BotGun& gun = *gunner.botGun;
    int shots = 0;
    float firstShot = -1;
    for (int i = 0; i < 160; ++i) {  // 3.2 s
        const bool before = gun.AbleToShoot();
        Step();
        // A shot is seen as the gun going from able to unable within one frame. If it first
        // happens at i = 49, the time is 50 * 0.02 = 1.0 s.
        if (before && !gun.AbleToShoot()) {
            if (shots == 0) firstShot = static_cast<float>(i + 1) * kFrame;
            ++shots;
        }
    }
    EXPECT_NEAR(firstShot, 1.0f, 0.1f);
    // Shots near 1, 2 and 3 s fit into the 3.2 s; a fourth would come near 4 s.
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(gunner.FindState<AttackBotState>()->AimBias(), Vector3(0, 1, 0));
}

TEST_F(PatrollingBotStatesTest, AHitCivilianPanicsFourteenSecondsFromItsLastHitThenPatrols) {
    MakeHero(Vector3(0, 0, -30));
    PatrollingBot& civ = Spawn(kMelee, Vector3::zero(), {Vector3(-5, 0, 0), Vector3(5, 0, 0)},
                               [](PatrollingBot& b) { b.isCivilianNpc = true; });
    Step();
    const Vector3 start = civ.transform().position();
    civ.GetDamage(1, MagicSchool::None, false);
    ASSERT_EQ(StateOf(civ), "Panic");
    // No frame has run since the hit, so the bot is still at its start and the difference is the
    // offset that was chosen. Each axis may go either way but lies between 3 and 9 m.
    const Vector3 offset = civ.FindState<PanicBotState>()->PanicTarget() - start;
    for (float axis : {offset.x, offset.z}) {
        EXPECT_GE(std::abs(axis), 3.0f - 1e-3f);
        EXPECT_LE(std::abs(axis), 9.0f + 1e-3f);
    }
    StepSeconds(10.0f);
    civ.GetDamage(1, MagicSchool::None, false);  // the 14 s start again
    // 23.5 s after the first hit and 13.5 s after the second: still panicking, which it would not
    // be if the 14 s ran from the first. One more second passes the limit.
    StepSeconds(13.5f);
    EXPECT_EQ(StateOf(civ), "Panic");
    StepSeconds(1.0f);
    EXPECT_EQ(StateOf(civ), "Patrol");
}

TEST_F(PatrollingBotStatesTest, AHurtBotAlertsItsNeighboursButNotTheStunnedTheFriendlyOrTheFar) {
    MakeHero(Vector3(0, 0, -60));
    PatrollingBot& hurt = Statue("Hurt", Vector3::zero());
    PatrollingBot& near = Statue("Near", Vector3(3, 0, 0));
    PatrollingBot& far = Statue("Far", Vector3(0, 0, 4));  // not strictly within 4 m
    PatrollingBot& buddy = Statue("Buddy", Vector3(-2, 0, 0), [](PatrollingBot& b) { b.isFriendly = true; });
    PatrollingBot& stunned = Statue("Stunned", Vector3(0, 0, -2));
    DebuffInfo stun;
    stun.SetName("Stun");
    stun.debuffSchool = MagicSchool::Electricity;
    stun.isStunning = true;
    stun.duration = 10;
    Step();
    // Stunned before the alert goes out, and for 10 s, so it is still frozen when its neighbour is
    // hurt 2 m away.
    stunned.ApplyDebuff(&stun);
    hurt.GetDamage(1, MagicSchool::Fire, true);
    // The alert travels inside GetDamage. These states are read before a frame has run, so nothing
    // else can have moved the bots out of Idle.
    EXPECT_EQ(StateOf(near), "LookForPlayer");
    EXPECT_TRUE(near.TimerPatrolBanned() > 9.9f);
    EXPECT_EQ(StateOf(far), "Idle");
    EXPECT_EQ(StateOf(buddy), "Idle");
    EXPECT_EQ(StateOf(stunned), "Frozen");
    // Banned at once, the hurt bot and its neighbour hunt the hero 60 m behind them.
    StepSeconds(1.0f);
    EXPECT_EQ(StateOf(hurt), "LookForPlayer");
    EXPECT_EQ(StateOf(near), "LookForPlayer");
}

TEST_F(PatrollingBotStatesTest, TheAggroTickSendsTheBotHuntingWhenTheHeroComesStrictlyWithinRange) {
    HidingHero& h = MakeHero(Vector3(0, 0, -10));  // behind, at the range exactly
    PatrollingBot& bot = Statue("Guard", Vector3::zero(), [](PatrollingBot& b) {
        b.gameObject().AddComponent<BotsAggroHelper>().distanceAggroRange = 10;
    });
    StepSeconds(1.0f);
    EXPECT_EQ(StateOf(bot), "Idle");
    // Within the 10 m now, though still behind the bot's back: this range does not ask which way
    // the bot faces.
    h.transform().SetPosition(Vector3(0, 0, -9.5f));
    StepSeconds(0.5f);
    EXPECT_EQ(StateOf(bot), "Idle");  // the tick runs every 2 s
    // 2.5 s since the start, so a tick has come by since the hero moved at 1 s.
    StepSeconds(1.0f);
    EXPECT_NE(StateOf(bot), "Idle");
    // Unlike an arrow or a hit, this alarm sets no ban.
    EXPECT_FALSE(bot.IsPatrolBanned());
}

TEST_F(PatrollingBotStatesTest, SpawnerListErrorsNameTheSpawnerTheEntryAndTheBotAndTheBotPatrolsItsDistinctPoints) {
    MakeHero(Vector3(0, 0, -60));
    // The spawner stays inactive while its lists are filled, and the log starts listening before
    // it is switched on, so the checks see the finished lists and their messages are caught.
    spawnerGo->SetActive(false);
    PatrollingBot& twice = Spawn(kMelee, Vector3(10, 0, 0), {Vector3(10, 0, 4), Vector3(10, 0, 4), Vector3(10, 0, -4)});
    // A second copy of entry 0 for the same bot. Pushing back a vector's own element is valid even
    // when the vector has to grow.
    spawner->patrolPoints.push_back(spawner->patrolPoints.back());
    Spawn(kMelee, Vector3(-10, 0, 0), {Vector3(-10, 0, 4)});
    spawner->patrolPoints.push_back(BotInfo{});
    LogCapture log;
    spawnerGo->SetActive(true);
    Step();
    std::vector<std::string> errors;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // The order counts too. Entry 1 gives two lines, as it names a listed bot and copies its
    // repeated point; entry 2 has one point, and entry 3 is empty.
    const std::vector<std::string> expected = {
        "Spawner: patrol entry 0 of the bot Brawler repeats a point",
        "Spawner: patrol entry 1 lists the bot Brawler again (first in entry 0)",
        "Spawner: patrol entry 1 of the bot Brawler repeats a point",
        "Spawner: patrol entry 2 of the bot Brawler has 1 distinct points, fewer than two",
        "Spawner: patrol entry 3 names no bot",
    };
    EXPECT_EQ(errors, expected);
    // The two entries for this bot hold six points, of which (10, 0, 4) and (10, 0, -4) are
    // distinct.
    EXPECT_EQ(twice.PatrolPointPositions().size(), 2u);
}

}  // namespace
}  // namespace sky::test
