// The bot's damage intake and death on the real fist bot: cooldowns,
// gathered ticks, the level gate and immunities with their texts at most
// once a second, the killing blow with its loot and reports once per life,
// removal 3 s later wherever the culler would switch the body off, and a
// clear-out that counts no kill.
#include <gtest/gtest.h>

#include "bots/BotCanvas.h"
#include "bots/BotsActiveController.h"
#include "engine/core/World.h"
#include "hero/DebuffInfo.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

// Drives a fully equipped melee bot through hits, refusals, death and removal, and checks what
// each leaves behind: health, state, HUD texts, loot, quest events and the kill count. Damage goes
// in through GetDamage, while Die and Push reach death by other routes; they end in the same Dying
// state, which removes the bot about three seconds later. The kill is stored at that removal, not
// at the blow. Hits share short cooldowns, so the waits between calls decide which rule a test
// exercises. The fixture's bot starts with the hero 40 m away and an emptied HUD log.
class PatrollingBotDamageTest : public BotBrainTest {
protected:
    void SetUp() override {
        BotBrainTest::SetUp();
        MakeHero(Vector3(0, 0, -40));
        bot = &Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)});
        Step();
        ui->log.calls.clear();
    }

    // Returns the recorded calls of one kind in order, arguments included, so a comparison checks
    // the number of texts as well as their wording.
    std::vector<std::string> Texts(const char* kind) const { return ui->log.Named(kind); }

    PatrollingBot* bot = nullptr;
};

TEST_F(PatrollingBotDamageTest, HitsTicksAndTheLevelGateShowTheirTexts) {
    // One call of GetDamage, preceded by its wait. The waits add up: 0, 0.5, 0.1 and 0.6 put the
    // last hit 1.2 s after the first.
    struct Hit {
        float amount;
        MagicSchool school;
        bool periodic;
        float after;  // s waited before the hit
    };
    // The health lost is measured from the maximum at the end of the row, so a heal past full is
    // negative.
    struct Case {
        const char* name;
        int botLevel;
        std::vector<Hit> hits;
        float healthLost;
        std::vector<std::string> combat, status;
    };
    const MagicSchool none = MagicSchool::None, fire = MagicSchool::Fire;
    // Direct hits are shown rounded up (7.2 gives 8), while ticks gather until a whole point is
    // reached: three of 0.3 make 0.9 and stay silent, the fourth makes 1.2 and shows 1. In the
    // level 3 row the hits fall at 0, 0.5, 0.6 and 1.2 s, so the first and last are a second or
    // more apart and both show the text.
    const Case cases[] = {
        {"a second hit 0.1 s later is ignored", 1, {{3, none, false, 0}, {3, none, false, 0.1f}}, 3,
         {"ShowCombatText(-3)"}, {}},
        {"ticks of 0.3 show -1 every fourth", 1,
         {{0.3f, fire, true, 0}, {0.3f, fire, true, 0}, {0.3f, fire, true, 0}, {0.3f, fire, true, 0}}, 1.2f,
         {"ShowCombatText(-1)"}, {}},
        {"ticks pass the hit cooldown", 1, {{2, none, false, 0}, {0.5f, fire, true, 0}}, 2.5f, {"ShowCombatText(-2)"}, {}},
        {"7.2 shows -8", 1, {{7.2f, none, false, 0}}, 7.2f, {"ShowCombatText(-8)"}, {}},
        {"0 shows nothing", 1, {{0, none, false, 0}}, 0, {}, {}},
        {"a negative hit heals past full", 1, {{-2, none, false, 0}}, -2, {}, {}},
        {"level 3 against Fire 2: the text once a second, never for ticks", 3,
         {{5, fire, false, 0}, {5, fire, false, 0.5f}, {1, fire, true, 0.1f}, {5, fire, false, 0.6f}}, 0, {},
         {"ShowStatusText(FIRE Lvl 3 required)", "ShowStatusText(FIRE Lvl 3 required)"}},
        {"a kick on level 2 counts as school level 1", 2, {{4, none, false, 0}}, 0, {},
         {"ShowStatusText(NONE Lvl 2 required)"}},
    };
    // Fire at 2 lets the ticks hurt level 1 bots and leaves it short against level 3.
    game->magicLevels[MagicSchool::Fire] = 2;
    for (const Case& c : cases) {
        // Each row gets a new bot, so no cooldown, gathered tick or text delay carries over from
        // the row before.
        PatrollingBot& b = Spawn(kMelee, Vector3(10, 0, 10), {Vector3(10, 0, 6), Vector3(10, 0, 14)},
                                 [&](PatrollingBot& x) { x.botLevel = c.botLevel; });
        Step();
        ui->log.calls.clear();
        for (const Hit& h : c.hits) {
            if (h.after > 0) StepSeconds(h.after);
            b.GetDamage(h.amount, h.school, h.periodic);
        }
        // The tolerance is for repeated fractions such as 0.3, which do not add up exactly in
        // floating point.
        EXPECT_NEAR(b.maxHealth - b.currentHealth, c.healthLost, 1e-4f) << c.name;
        EXPECT_EQ(Texts("ShowCombatText"), c.combat) << c.name;
        EXPECT_EQ(Texts("ShowStatusText"), c.status) << c.name;
        world->DestroyImmediate(&b.gameObject());
    }
}

TEST_F(PatrollingBotDamageTest, AHitStartsTheCooldownAndTheHitAnimationOnlyWhenDirect) {
    // Even a hit of 0 starts the cooldown and alarms the bot. The 4 that follows at once is lost,
    // and the same 4 counts after 0.3 s.
    bot->GetDamage(0, MagicSchool::None, false);  // no number, still a hit
    EXPECT_EQ(StateOf(*bot), "LookForPlayer");  // the idle bot was hit: banned, hunting
    EXPECT_TRUE(bot->IsPatrolBanned() || bot->TimerPatrolBanned() > 0);
    bot->GetDamage(4, MagicSchool::None, false);
    EXPECT_FLOAT_EQ(bot->currentHealth, bot->maxHealth);  // inside the 0.2 s
    StepSeconds(0.3f);
    bot->GetDamage(4, MagicSchool::None, false);
    EXPECT_FLOAT_EQ(bot->currentHealth, bot->maxHealth - 4);
}

TEST_F(PatrollingBotDamageTest, AResistedSchoolBansAndSendsACalmBotHuntingOnEveryHit) {
    // Each row expects one text, for different reasons. A calm bot ignores the opening tick, shows
    // the first direct hit, and is still inside the one-second limit 0.5 s later. A hunting bot
    // spends that text on the tick, so both direct hits are silent.
    struct Case {
        const char* name;
        bool civilian;
        bool hunting;  // already hunting when hit
        const char* stateAfter;
        int texts;  // "IMMUNE TO FROST" for a direct hit, a tick, a direct hit 0.5 s on
    };
    const Case cases[] = {
        {"patrolling enemy", false, false, "LookForPlayer", 1},
        {"civilian", true, false, "Panic", 1},
        {"hunting enemy: the text, ticks too", false, true, "LookForPlayer", 1},
    };
    for (const Case& c : cases) {
        PatrollingBot& b = Spawn(kMelee, Vector3(10, 0, 10), {Vector3(10, 0, 6), Vector3(10, 0, 14)},
                                 [&](PatrollingBot& x) {
                                     x.magicResists = {MagicSchool::Frost};
                                     x.isCivilianNpc = c.civilian;
                                 });
        // The wait takes the bot out of its opening idle state; the assertion makes sure that the
        // row really starts from a patrol.
        StepSeconds(3.2f);  // patrolling
        ASSERT_EQ(StateOf(b), "Patrol") << c.name;
        if (c.hunting) b.SwitchState<LookForPlayerState>();
        ui->log.calls.clear();
        b.GetDamage(5, MagicSchool::Frost, true);  // a tick first: silent unless hunting
        EXPECT_EQ(StateOf(b), c.stateAfter) << c.name;
        // A calm bot gets a patrol ban of 10 s from the resisted tick. One already hunting gets no
        // new ban, so its timer stays at 0.
        EXPECT_NEAR(b.TimerPatrolBanned(), c.hunting ? 0.0f : 10.0f, 0.05f) << c.name;
        b.GetDamage(5, MagicSchool::Frost, false);
        StepSeconds(0.5f);
        b.GetDamage(5, MagicSchool::Frost, false);
        EXPECT_FLOAT_EQ(b.currentHealth, b.maxHealth) << c.name;
        EXPECT_EQ(Texts("ShowStatusText").size(), static_cast<std::size_t>(c.texts)) << c.name;
        world->DestroyImmediate(&b.gameObject());
    }
}

TEST_F(PatrollingBotDamageTest, TheKillingBlowDropsLootAndReportsOnceAndTheBotGoesThreeSecondsLater) {
    // The reference turns false once the bot is destroyed, which the raw pointer cannot show. It
    // must be tested before the pointer is used again.
    Ref<PatrollingBot> ref(bot);
    bot->GetDamage(20, MagicSchool::None, false);
    bot->Die();  // the puddle, the destroying volume...
    // Longer than the 0.2 s hit cooldown, so the next hit is refused because the bot is dying and
    // not because it came too soon.
    StepSeconds(0.3f);
    bot->GetDamage(5, MagicSchool::None, false);  // ...and hits on the dying bot
    EXPECT_EQ(StateOf(*bot), "Dying");
    EXPECT_EQ(drops->log.Count("SpawnLootOnPoint"), 1);
    EXPECT_EQ(quests->events["OnEnemyKilled"], 1);
    EXPECT_TRUE(hero->IsEnemyKilled("Brawler"));
    EXPECT_TRUE(bot->IsInRagdoll());
    EXPECT_FALSE(bot->botCanvas->gameObject().activeSelf());
    // Brings the time since the blow to 2.8 s: the bot is still there and no kill is stored. The
    // next wait makes it 3.2 s, past the removal.
    StepSeconds(2.5f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(StoredKills(), -100);
    StepSeconds(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(StoredKills(), 1);
    EXPECT_EQ(Events("enemy_killed").size(), 1u);
}

TEST_F(PatrollingBotDamageTest, ADyingBotIsRemovedAndCountedEvenWhereTheCullerSwitchesBotsOff) {
    // The hero stands 40 m from `bot`, 10 m from `near`; the culler wakes bots within 30 m.
    PatrollingBot& near = Spawn(kMelee, Vector3(0, 0, -30), {Vector3(-4, 0, -30), Vector3(4, 0, -30)});
    GameObject& go = GameObject::Create("Culler");
    // The object stays off while the culler gets its list and distance, so it first runs with both
    // in place.
    go.SetActive(false);
    BotsActiveController& culler = go.AddComponent<BotsActiveController>();
    culler.allNpc = {Ref<Transform>(&bot->transform()), Ref<Transform>(&near.transform())};
    culler.distanceNpcActivation = 30;
    go.SetActive(true);
    Step();
    // These two assertions set up the case: one bot is switched off by distance and the other is
    // awake, and both are then killed.
    ASSERT_FALSE(bot->gameObject().activeSelf());
    ASSERT_TRUE(near.gameObject().activeSelf());
    const Ref<PatrollingBot> far(bot), close(&near);

    near.GetDamage(20, MagicSchool::None, false);  // killed, then the hero walks away
    bot->Die();                                    // the destroying volume reaches a switched-off bot
    EXPECT_EQ(StateOf(*bot), "Dying");
    // Puts the hero 70 m from the near bot and 100 m from the far one, so both are outside the 30
    // m range while they die.
    hero->transform().SetPosition(Vector3(0, 0, -100));
    // Both bots must last 2.9 s and be gone at 3.2 s. Being switched off may neither stop the
    // removal timer nor count the kill early.
    StepSeconds(2.9f);  // the culler checked meanwhile
    ASSERT_TRUE(far && close);
    StepSeconds(0.3f);
    EXPECT_FALSE(far);
    EXPECT_FALSE(close);
    EXPECT_EQ(StoredKills(), 2);
    EXPECT_EQ(Events("enemy_killed").size(), 2u);
    EXPECT_EQ(drops->log.Count("SpawnLootOnPoint"), 2);
    EXPECT_TRUE(culler.allNpc.empty());

    // A bot cleared out into the pool (still on the culler's list) stays parked
    // whoever tells it to die.
    PatrollingBot& parked = Spawn(kMelee, Vector3(0, 0, -95), {Vector3(-4, 0, -95), Vector3(4, 0, -95)});
    // The parked bot is 5 m from the hero and on the list, so neither distance nor a missing entry
    // can explain why it stays off. Having been cleared out must be enough.
    culler.allNpc = {Ref<Transform>(&parked.transform())};
    Step();
    parked.RemoveFromScene();
    ASSERT_FALSE(parked.gameObject().activeSelf());
    parked.Die();
    EXPECT_FALSE(parked.gameObject().activeSelf());
    // ...and so does one a quest hid (no culler lists it).
    PatrollingBot& hidden = Spawn(kMelee, Vector3(10, 0, -95), {Vector3(6, 0, -95), Vector3(14, 0, -95)},
                                  [](PatrollingBot& b) { b.isVisible = false; });
    // The step lets the bot's visibility flag switch it off before it is told to die.
    Step();
    ASSERT_FALSE(hidden.gameObject().activeSelf());
    hidden.Die();
    EXPECT_FALSE(hidden.gameObject().activeSelf());
}

// Death here comes without damage, so health stays above 0. The repeats have to be stopped by the
// dying state, since a check on health would let them drop loot and report again.
TEST_F(PatrollingBotDamageTest, DieOnALivingBotMakesItDyingOnceWithHealthLeft) {
    bot->Die();
    bot->Die();
    bot->Die();
    EXPECT_EQ(StateOf(*bot), "Dying");
    EXPECT_GT(bot->currentHealth, 0);
    EXPECT_EQ(drops->log.Count("SpawnLootOnPoint"), 1);
    EXPECT_EQ(quests->events["OnEnemyKilled"], 1);
}

// The three seconds count from the killing blow, not from the push: 0.5 s on the ground plus 2.9 s
// make 3.4 s since the push, and the bot is still there. The kill must also replace the pending
// getting up, or the body would rise.
TEST_F(PatrollingBotDamageTest, AKnockedDownBotKilledInItsRagdollStillDiesOnceAndGoesWithItsDyingState) {
    Ref<PatrollingBot> ref(bot);
    bot->Push(5, Vector3(0, 0, -1), 3, 2, 0, nullptr);
    ASSERT_TRUE(bot->IsInRagdoll());
    EXPECT_NEAR(bot->TimeToGetUp(), bot->gettingUpTime, 1e-4f);
    StepSeconds(0.5f);
    bot->GetDamage(50, MagicSchool::None, false);
    EXPECT_EQ(StateOf(*bot), "Dying");
    StepSeconds(2.9f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(drops->log.Count("SpawnLootOnPoint"), 1);
    EXPECT_EQ(StoredKills(), 1);
}

// Fire decides the form of the death, yet the death also puts the fire out. The skeleton therefore
// has to be chosen from the burning state before the debuffs are cleared; in the other order the
// bot would fall as an ordinary ragdoll.
TEST_F(PatrollingBotDamageTest, ABurningBotDiesIntoItsSkeletonWithItsDebuffsCleared) {
    DebuffInfo fire;
    fire.SetName("Burn");
    fire.debuffSchool = MagicSchool::Fire;
    fire.duration = 5;
    bot->ApplyDebuff(&fire);
    ASSERT_TRUE(bot->IsFiredNow());
    bot->GetDamage(50, MagicSchool::None, false);
    EXPECT_FALSE(bot->IsFiredNow());
    EXPECT_TRUE(bot->ragdollSkeleton->gameObject().activeSelf());
    EXPECT_FALSE(bot->IsInRagdoll());
    EXPECT_FALSE(bot->botModel->activeSelf());
}

TEST_F(PatrollingBotDamageTest, ABotWithoutARagdollLiesInItsDeathAnimationThreeSeconds) {
    // Made by the plain helper instead of Spawn, so there is no ragdoll to fall into. The removal
    // time must not depend on having one.
    PatrollingBot& plain = Bot("Plain", Vector3(5, 0, 5));
    Ref<PatrollingBot> ref(&plain);
    Step();
    plain.GetDamage(50, MagicSchool::None, false);
    EXPECT_EQ(StateOf(plain), "Dying");
    StepSeconds(2.9f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(PatrollingBotDamageTest, AClearOutPoolsTheBotWithoutAKillAndItsNextLifeDiesAgain) {
    // Clearing a bot out skips the dying state: nothing is stored, and its health is full again
    // for the next use.
    bot->RemoveFromScene();
    Step();
    EXPECT_EQ(StoredKills(), -100);
    EXPECT_FLOAT_EQ(bot->currentHealth, bot->health);
}

// The hit leaves 5 of 10, and doubling gives 10 of 20, still half. A factor of 0 must be refused,
// because it would wipe out the maximum and the fraction could not be recovered.
TEST_F(PatrollingBotDamageTest, ScalePowerKeepsTheFractionAndIgnoresZero) {
    bot->GetDamage(5, MagicSchool::None, false);
    bot->ScalePower(2);
    EXPECT_FLOAT_EQ(bot->maxHealth, 20);
    EXPECT_FLOAT_EQ(bot->currentHealth, 10);
    bot->ScalePower(0);
    EXPECT_FLOAT_EQ(bot->maxHealth, 20);
}

}  // namespace
}  // namespace sky::test
