// The hero's vitals: the damage texts and the death screen, what damage
// cannot touch, the health tick and its texts, revive and its ad, the death
// fall, the respawn's order, stealth twice and its end, and the list of
// bots in combat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PostEffectVolume.h"
#include "hero/DamageArea.h"
#include "hero/SpikeDamage.h"
#include "tests/hero/HeroTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

// Runs a ProbedHero on a ground plane against recording doubles of the UI, ads, game, entities and
// analytics. A test acts through the hero's methods, then reads the result from the hero's getters
// and from the doubles' logs. SetUp boots the services first, so a test can still change upgrade
// values before it calls Spawn. Routines such as the health tick, the death fall and the stealth
// fade advance when the test steps frames, and the expected numbers follow from the 0.02 s frame.
class VitalsTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        BootServices();
        MakeGround();
    }

    // Respawned, with the texts of the start cleared.
    ProbedHero& Spawn(const std::vector<MagicSchool>& schools = {MagicSchool::Fire},
                      const std::function<void(ProbedHero&)>& configure = {}) {
        // The qualified name is needed: a plain Spawn would find this overload first and call
        // itself without end.
        ProbedHero& hero = HeroTest::Spawn(schools, configure);
        // The texts are kept apart from the call log, so both are cleared. The logs of the other
        // doubles keep what the start wrote.
        ui->log.Clear();
        ui->playerCombatTexts.clear();
        return hero;
    }

    // Gives the texts in the order shown and drops their colours, which a test reads from
    // playerCombatTexts itself.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& t : ui->playerCombatTexts) out.push_back(t.text);
        return out;
    }
};

// One hit on a hero at 100 health. The text is the amount rounded up, while health loses the exact
// amount: 12.2 shows "-13" and leaves 87.8.
struct DamageCase {
    float amount;
    const char* text;
    bool dies;
};

class DamageTest : public VitalsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, AHitShowsItsCeilingInRedShakesTheViewAndAtZeroOpensTheDeathScreen) {
    const DamageCase& c = GetParam();
    ProbedHero& hero = Spawn();
    hero.GetDamage(c.amount, MagicSchool::Fire, true);
    // Health is not held at zero: the hit of 250 leaves -150, and the same number goes to the
    // health bar.
    EXPECT_FLOAT_EQ(hero.GetCurrentHealth(), 100.0f - c.amount);
    // An ASSERT, because the next line reads the first text and must not run on an empty list.
    ASSERT_EQ(Texts(), std::vector<std::string>{c.text});
    const Color red = ui->playerCombatTexts[0].color;
    EXPECT_TRUE(red.r == 1 && red.g == 0 && red.b == 0 && red.a == 1);
    EXPECT_EQ(ui->log.Count("ShowHitEffect"), 1);
    // Both sides compute 100 - amount in float, so the formatted digits agree exactly. Only the
    // last call counts here; earlier ones are not checked.
    EXPECT_EQ(ui->log.Named("SetHealthValue").back(),
              fmt::format("SetHealthValue({}, 100)", 100.0f - c.amount));
    EXPECT_TRUE(hero.ShakingByDamage());
    EXPECT_EQ(ui->log.Count("ShowDeathScreen"), c.dies ? 1 : 0);
    EXPECT_EQ(hero.IsDead(), c.dies);
}

// 99.5 is the case that parts text from death: it shows "-100", yet half a point of health is left
// and no death screen opens. Exactly 100 is the smallest hit here that kills.
INSTANTIATE_TEST_SUITE_P(Hits, DamageTest,
                         ::testing::Values(DamageCase{12.2f, "-13", false}, DamageCase{99.5f, "-100", false},
                                           DamageCase{100.0f, "-100", true}, DamageCase{250.0f, "-250", true}));

TEST_F(VitalsTest, FrozenDeadAndEmptyHitsChangeAndShowNothing) {
    ProbedHero& hero = Spawn();
    hero.SetFreezeHpMp(true);
    hero.GetDamage(30, MagicSchool::None, false);
    // The freeze is lifted before the empty hits; otherwise it could be what stops them, and their
    // amounts would go untested.
    hero.SetFreezeHpMp(false);
    hero.GetDamage(0, MagicSchool::None, false);
    hero.GetDamage(-5, MagicSchool::None, false);
    // NaN compares false with everything, so a guard that only rejects amounts at or below zero
    // would let it through and turn health into NaN.
    hero.GetDamage(std::nanf(""), MagicSchool::None, false);
    EXPECT_EQ(hero.GetCurrentHealth(), 100.0f);
    hero.GetDamage(100, MagicSchool::None, false);
    // Cleared after the killing hit, so the empty log below speaks for the hit on the dead hero
    // alone. The texts are left uncleared: the single "-100" covers the whole test.
    ui->log.Clear();
    hero.GetDamage(10, MagicSchool::None, false);
    EXPECT_EQ(hero.GetCurrentHealth(), 0.0f);
    EXPECT_TRUE(ui->log.calls.empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{"-100"});
}

TEST_F(VitalsTest, TheHealthTickFiresAtOnceThenEverySecondHealingRateTimesTheFrameAlsoAtFullHealth) {
    // A rate of 2 heals 2 x 0.02 = 0.04 per tick, which rounds up to the text "+1".
    ProbedHero& hero = Spawn({MagicSchool::Fire}, [](ProbedHero& h) { h.hpRegen = 2.0f; });
    StepSeconds(3.0f);
    // rate x 0.02 s each second: "+1" in green, at full health too.
    ASSERT_GE(Texts().size(), 3u);
    // The first tick comes at once and the next ones a second apart, so three seconds hold three
    // ticks, or four if one lands on the last frame.
    EXPECT_LE(Texts().size(), 4u);
    for (const auto& t : ui->playerCombatTexts) {
        EXPECT_EQ(t.text, "+1");
        EXPECT_TRUE(t.color.r == 0 && t.color.g == 1 && t.color.b == 0);
    }
    hero.GetDamage(10, MagicSchool::None, false);
    // Removes the "-10" of the hit along with the earlier heals.
    ui->playerCombatTexts.clear();
    StepSeconds(2.0f);
    // Two ticks of 0.04 give 90.08. The tolerance is far below one tick, so a missed or extra tick
    // fails, and so would health that had risen above 100 during the first three seconds.
    EXPECT_NEAR(hero.GetCurrentHealth(), 90.0f + 2 * 2.0f * kFrame, 1e-3f);
}

TEST_F(VitalsTest, WithDefaultRegenerationTheTickHealsNothingAndEndlessHealthAddsItsRateBelowTheMaximum) {
    ProbedHero& hero = Spawn();
    StepSeconds(2.0f);
    EXPECT_TRUE(Texts().empty());
    // With the bonus on, a full hero shows no text, unlike the plain regeneration in the test
    // above, which shows "+1" even at the maximum.
    hero.ApplyTemporaryBonus(TemporaryBonusType::EndlessHealth);
    StepSeconds(2.0f);
    EXPECT_TRUE(Texts().empty()) << "at full health";
    hero.GetDamage(10, MagicSchool::None, false);
    EXPECT_FLOAT_EQ(hero.GetCurrentHealth(), 90.0f) << "the bonus does not block damage";
    ui->playerCombatTexts.clear();
    StepSeconds(2.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"+1", "+1"}));
    // Two ticks of 0.05 each take 90 to 90.1. As the tick heals its rate times the 0.02 s frame,
    // that is a rate of 2.5.
    EXPECT_NEAR(hero.GetCurrentHealth(), 90.1f, 1e-4f);
}

TEST_F(VitalsTest, AnEarnedReviveRestoresOnlyHealthAndADismissedOneRestartsTheLevel) {
    ProbedHero& hero = Spawn();
    int revivals = 0;
    revived.Subscribe(Callback<>::Bound(analytics, 7, [&revivals] { ++revivals; }));
    // Casting and the moved position are set up so that the checks after the revive can show that
    // it leaves both alone.
    hero.StartMagicCasting();
    hero.GetTransform()->SetPosition(Vector3(3, 1, 4));
    hero.GetDamage(100, MagicSchool::None, false);
    // Read after the death and compared with no frame stepped in between, so regeneration cannot
    // blur the comparison.
    const float mana = hero.GetCurrentMana();
    ASSERT_TRUE(ui->deathReviveAction);
    ads->adAvailable = true;
    // The fake ad pays out within this call: the checks that follow need no step.
    ui->deathReviveAction();
    EXPECT_EQ(ads->lastRewardName, "revive_hero");
    EXPECT_TRUE(ads->lastHadDismiss);
    EXPECT_EQ(revivals, 1);
    EXPECT_EQ(hero.GetCurrentHealth(), 100.0f);
    EXPECT_EQ(hero.GetCurrentMana(), mana);
    EXPECT_TRUE(hero.IsCastingSpell());
    EXPECT_LT((hero.GetTransform()->position() - Vector3(3, 1, 4)).magnitude(), 1e-4f);

    // The hero must really be alive again for this to count, since a hit on a dead hero does
    // nothing.
    hero.GetDamage(100, MagicSchool::None, false);
    // With no ad to show, the same action takes the dismissed path: the level restarts and the
    // revive count stays at 1.
    ads->adAvailable = false;
    ui->deathReviveAction();
    EXPECT_EQ(game->log.Named("RestartLevel"), std::vector<std::string>{"RestartLevel(true)"});
    EXPECT_EQ(revivals, 1);
}

TEST_F(VitalsTest, TheLoseActionRollsTheHeroOverForTwoSecondsThenHandsOverTheDeath) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Frost});
    hero.GetDamage(200, MagicSchool::None, false);
    ASSERT_TRUE(ui->deathLoseAction);
    ui->deathLoseAction();
    EXPECT_FALSE(hero.AreInputsActive());
    EXPECT_FALSE(hero.GetComponent<CharacterController>()->enabled());
    for (const ArmInHand& arm : hero.armsInHand) EXPECT_FALSE(arm.armInstance->activeSelf());
    EXPECT_EQ(ui->log.Count("HideInteractButton"), 1);
    EXPECT_EQ(ui->log.Count("HideIngameUI"), 1);
    StepSeconds(1.0f);
    // The roll goes steadily from 0 to -90 degrees in two seconds, so halfway it is at -45, which
    // eulerAngles reports as 315. One frame turns 0.9 degrees, so the tolerance allows about two
    // frames.
    EXPECT_NEAR(hero.GetTransform()->eulerAngles().z, 360.0f - 45.0f, 2.0f);
    EXPECT_EQ(game->log.Count("OnPlayerDeath"), 0);
    // One frame more than the remaining second, so the fall has surely ended when the death is
    // counted.
    StepSeconds(1.02f);
    EXPECT_EQ(game->log.Count("OnPlayerDeath"), 1);
    EXPECT_NEAR(hero.GetTransform()->eulerAngles().z, 270.0f, 0.5f);
    // Further frames must not hand over the death again.
    StepSeconds(2.0f);
    EXPECT_EQ(game->log.Count("OnPlayerDeath"), 1);
}

TEST_F(VitalsTest, ARespawnEndsTheRoutinesAndRestoresTheSpotStateHealthManaAndInputsInOrder) {
    ProbedHero& hero = Spawn();
    hero.Deactivate();
    hero.GetTransform()->SetPosition(Vector3(5, 1, 5));
    hero.GetDamage(40, MagicSchool::None, false);  // a shake runs
    hero.StartMagicCasting();
    // Both records are emptied just before the call, so the exact lists below hold only what
    // Respawn itself sends.
    ui->log.Clear();
    recording.Clear();
    hero.Respawn(false);
    EXPECT_LT((hero.GetTransform()->position() - Vector3(0, 1, 0)).magnitude(), 1e-4f);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle);
    EXPECT_EQ(hero.GetCurrentHealth(), 100.0f);
    EXPECT_EQ(hero.GetCurrentMana(), 100.0f);
    EXPECT_TRUE(hero.AreInputsActive());
    EXPECT_TRUE(hero.armsInHand[0].armInstance->activeSelf());
    EXPECT_FALSE(hero.IsPreparedToCast());
    // Health is sent before mana. Health goes out as current and maximum, mana as a fraction, so a
    // full bar is 1.
    EXPECT_EQ(ui->log.calls, (std::vector<std::string>{"SetHealthValue(100, 100)", "SetManaValue(1)"}));
    const auto events = recording.records(AnalyticsService::EventAnalytics);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RecordText(events[0]), "respawn()");
    StepSeconds(2.0f);
    EXPECT_TRUE(hero.ShakingByDamage()) << "the ended shake leaves its flag set";

    // With true the hero hands the restart to the game instead, with the same call as a dismissed
    // revive.
    hero.Respawn(true);
    EXPECT_EQ(game->log.Named("RestartLevel"), std::vector<std::string>{"RestartLevel(true)"});
}

TEST_F(VitalsTest, StealthTwiceRestartsItsCountdownAndFadeAndItsEndHidesTheEntitiesAndEquipsTheSpellOfBefore) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Stealth}, [](ProbedHero& h) {
        // Shortened so that the whole stealth fits into a few seconds of frames.
        h.stealthLength = 3.0f;
        GameObject& volume = GameObject::Create("StealthVolume");
        h.stealthVolumeEffect = Ref<PostEffectVolume>(&volume.AddComponent<PostEffectVolume>());
    });
    PostEffectVolume& effect = *hero.stealthVolumeEffect;
    EXPECT_EQ(effect.weight, 0.0f);
    hero.GiveNewArm(MagicSchool::Stealth);
    hero.EquipArm(MagicSchool::Stealth);
    hero.StartMagicCasting();
    hero.StopMagicCasting();
    StepSeconds(0.5f);
    // The fade takes one second, so half a second gives half the weight. The tolerance is one and
    // a half frames.
    EXPECT_NEAR(effect.weight, 0.5f, 0.03f);
    hero.StartMagicCasting();
    hero.StopMagicCasting();
    EXPECT_FLOAT_EQ(hero.GetStealthTime(), 3.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(effect.weight, 0.5f, 0.03f) << "the fade starts over";
    // The first fade would have ended about now. That nothing is shown yet proves the second cast
    // dropped it.
    EXPECT_EQ(entities->log.Count("ShowHiddenObjects"), 0);
    // 1.1 s after the second cast, its own fade is complete, and only then are the hidden entities
    // shown, once.
    StepSeconds(0.6f);
    EXPECT_EQ(entities->log.Count("ShowHiddenObjects"), 1);
    EXPECT_TRUE(hero.IsInStealth());

    // Brings the time since the second cast to 3.1 s, just past the stealth's length.
    StepSeconds(2.0f);
    EXPECT_FALSE(hero.IsInStealth());
    EXPECT_EQ(hero.GetStealthTime(), 0.0f);
    EXPECT_EQ(effect.weight, 0.0f);
    EXPECT_EQ(entities->log.Count("HideHiddenObjects"), 1);
    // Fire was in hand before Stealth was equipped.
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Fire);
    EXPECT_TRUE(hero.armsInHand[0].armInstance->activeSelf());
}

TEST_F(VitalsTest, ABotIsListedOnceInCombatAndRemovingAnAbsentOneDoesNothing) {
    ProbedHero& hero = Spawn();
    PushRecordingBot& a = GameObject::Create("A").AddComponent<PushRecordingBot>();
    PushRecordingBot& b = GameObject::Create("B").AddComponent<PushRecordingBot>();
    hero.SetBotCombatState(&a, true);
    hero.SetBotCombatState(&a, true);
    hero.SetBotCombatState(&b, false);
    EXPECT_TRUE(hero.IsInCombat());
    // One removal is enough after two additions, so the bot was listed once; a second entry would
    // keep the hero in combat.
    hero.SetBotCombatState(&a, false);
    EXPECT_FALSE(hero.IsInCombat());
    hero.SetBotCombatState(&b, true);
    Destroy(&b.gameObject());
    Step();
    EXPECT_FALSE(hero.IsInCombat()) << "a destroyed bot fights no more";
}

TEST_F(VitalsTest, ManaRegeneratesWithItsUpgradeUpToTheMaximumAndIsShownEachFrame) {
    // Written before Spawn, so the value is in place whenever the hero reads it.
    game->upgradeValues[PlayerUpgrade::ManaRegen] = 5.0f;
    ProbedHero& hero = Spawn();
    hero.SetMana(40.0f);
    StepSeconds(2.0f);
    // The upgrade of 5 makes the rate 15 a second: two seconds take 40 to 70. Five more would
    // reach 145, so the next check shows the cap at 100.
    EXPECT_NEAR(hero.GetCurrentMana(), 40.0f + 2 * 15.0f, 0.05f);
    StepSeconds(5.0f);
    EXPECT_EQ(hero.GetCurrentMana(), 100.0f);
    EXPECT_EQ(ui->log.Named("SetManaValue").back(), "SetManaValue(1)");
    // A MaxHP upgrade of 0.5 adds half: the respawn takes up the new maximum of 150 and fills
    // health to it.
    game->upgradeValues[PlayerUpgrade::MaxHP] = 0.5f;
    hero.Respawn(false);
    EXPECT_EQ(hero.GetCurrentHealth(), 150.0f);
}

TEST_F(VitalsTest, SpikesAndAreasHurtTheHerosBodyButNotTheWideVolumesItCarries) {
    ProbedHero& hero = Spawn();
    // A 14 m volume under the hero, as its prop activator is.
    GameObject& wide = GameObject::Create("Activator", &hero.transform());
    auto& wideBody = wide.AddComponent<Rigidbody>();
    wideBody.SetIsKinematic(true);
    auto& sphere = wide.AddComponent<SphereCollider>();
    sphere.SetIsTrigger(true);
    // From the origin this radius covers the fire at 6 m and the spikes at 8 m, so both touch it
    // for the whole first second without harm.
    sphere.SetRadius(14.0f);
    const auto volume = [](const std::string& name, const Vector3& at) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(Vector3(2, 1, 2));
        return go;
    };
    volume("Spikes", Vector3(0, 0.3f, 8)).AddComponent<SpikeDamage>();
    DamageArea& area = volume("Fire", Vector3(6, 0.3f, 0)).AddComponent<DamageArea>();
    // Equal bounds leave a random roll nothing to vary, so a tick takes exactly 3. The long
    // lifetime keeps the area alive through the test.
    area.tickDamageMin = area.tickDamageMax = 3;
    area.lifetime = 100;
    StepSeconds(1.0f);
    EXPECT_EQ(hero.GetCurrentHealth(), 100.0f);
    hero.TeleportTo(Vector3(6, 0, 0));
    StepSeconds(0.1f);
    EXPECT_EQ(hero.GetCurrentHealth(), 97.0f) << "the area reaches the body";
    hero.TeleportTo(Vector3(0, 0, 8));
    StepSeconds(0.1f);
    // 100 / 20 = 5 taken from 97. The 92 also shows that the area stopped hurting once the hero
    // had left it.
    EXPECT_EQ(hero.GetCurrentHealth(), 92.0f) << "a spike takes a twentieth of the maximum";
}

}  // namespace
}  // namespace sky::test
