// The hero's spells: the stored list (its round trip, unknown numbers,
// unreadable parts and their backup), granting and resetting in order,
// equipping and its refusals, the cheap-to-dear mana check, the cast and
// stop sequences with sounds, cooldowns and stealth, the blink's reach and
// drops, the kick strike and the kill log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ActivatableContainer.h"
#include "flow/KickLootGenerator.h"
#include "hero/Glass.h"
#include "hero/IceCube.h"
#include "world/BarrelDestructibleProps.h"
#include "tests/hero/HeroTestSupport.h"

namespace sky::test {
namespace {

// Checks spells by seeding state, acting through the hero's own methods and reading the outcome
// from the hero and from fakes that log their calls in order. Several tests clear a log just
// before the act they measure. The owned list passes from storage under this key to the hero at
// its creation, and back at a grant or a reset, so a text has to be seeded before the hero is
// made. Rigs are indexed by the list given to Spawn, owned schools by the order of their grants,
// and the two need not agree.
constexpr const char* kKey = "ArmsInHandKey";
// Receives the whole old text, unchanged, when a part of it could not be read and the list is
// about to be overwritten.
constexpr const char* kBackupKey = "ArmsInHandKey.bak";

class SpellsTest : public HeroTest {
protected:
    // The ground has its default size here; the blink tests leave this set-up out to choose their
    // own.
    void SetUp() override {
        HeroTest::SetUp();
        BootServices();
        MakeGround();
    }

    static bool Shown(const ArmInHand& arm) { return arm.armInstance->activeSelf(); }
};

// --- The stored list ------------------------------------------------------------------

struct StoredCase {
    const char* stored;
    std::vector<MagicSchool> owned;  // as read, before the start grants Fire
    bool unreadable;                 // an error is logged and the text is kept aside at the next write
};

class StoredSpellsTest : public SpellsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSpellsTest, TheOwnedListIsReadAtCreationAndAnUnreadableTextIsKeptBeforeItsFirstOverwrite) {
    const StoredCase& c = GetParam();
    // The text and the log capture both have to be in place before the hero is made, because the
    // reading and its error happen during creation. The first write then comes from one of two
    // places: the start's grant of Fire in the next frame or, when Fire is already owned, the
    // grant of Water further down.
    PlayerPrefs::SetString(kKey, c.stored);
    LogCapture log;
    ProbedHero& hero = MakeHero({MagicSchool::Fire, MagicSchool::Frost});
    EXPECT_EQ(hero.GetSpellsInInventory(), c.owned);
    EXPECT_EQ(log.Lines().size(), c.unreadable ? 1u : 0u);

    Step();  // the start grants Fire when it is not owned
    const bool ownedFire = std::find(c.owned.begin(), c.owned.end(), MagicSchool::Fire) != c.owned.end();
    if (ownedFire) {
        // The fallback "?" is none of the stored texts, so a missing key cannot pass for an
        // unchanged one.
        EXPECT_EQ(PlayerPrefs::GetString(kKey, "?"), c.stored) << "nothing is rewritten before a grant";
        EXPECT_FALSE(PlayerPrefs::HasKey(kBackupKey));
        hero.GiveNewArm(MagicSchool::Water);
    }
    // With "20,abc,150" Fire is missing, so the frame's grant has already written a new list, and
    // the backup must hold the full "20,abc,150", not just the bad part.
    EXPECT_EQ(PlayerPrefs::GetString(kBackupKey, ""), c.unreadable ? c.stored : "");
    EXPECT_TRUE(hero.HasSpell(MagicSchool::Fire));
}

// A bad part is dropped and the good ones around it are kept. 999 is a proper number without a
// known school, so it stays in the list and logs nothing. A leading space, a gap between commas, a
// trailing comma and a number beyond 32 bits do count as unreadable, so "10, 20" yields Fire
// alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredSpellsTest,
    ::testing::Values(StoredCase{"10,20,150", {MagicSchool::Fire, MagicSchool::Frost, MagicSchool::SpiderManWeb}, false},
                      StoredCase{"10,999", {MagicSchool::Fire, static_cast<MagicSchool>(999)}, false},
                      StoredCase{"", {}, false},
                      StoredCase{"20,abc,150", {MagicSchool::Frost, MagicSchool::SpiderManWeb}, true},
                      StoredCase{"10, 20", {MagicSchool::Fire}, true},
                      StoredCase{"10,,20", {MagicSchool::Fire, MagicSchool::Frost}, true},
                      StoredCase{"10,20,", {MagicSchool::Fire, MagicSchool::Frost}, true},
                      StoredCase{"10,99999999999", {MagicSchool::Fire}, true}));

TEST_F(SpellsTest, GrantsAreStoredInOrderAndAResetGrantsTheDefaultsAgain) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Frost}, [](ProbedHero& h) {
        h.defaultTools = {MagicSchool::Fire, MagicSchool::Blink};
    });
    // The text holds the enum's numbers in grant order, Fire as 10 and Blink as 90. Changing a
    // number would change the meaning of lists already stored.
    EXPECT_EQ(PlayerPrefs::GetString(kKey, ""), "10,90");
    // The start has already reported the defaults, so the logs are emptied to leave only the
    // grants made below.
    quests->log.Clear();
    ui->log.Clear();
    hero.GiveNewArm(MagicSchool::Frost);
    hero.GiveNewArm(MagicSchool::SpiderManWeb);
    hero.GiveNewArm(MagicSchool::Frost);  // owned: nothing
    EXPECT_EQ(PlayerPrefs::GetString(kKey, ""), "10,90,20,150");
    EXPECT_EQ(quests->log.calls, (std::vector<std::string>{"OnToolEarned(Frost)", "OnToolEarned(SpiderManWeb)"}));
    EXPECT_EQ(ui->log.Named("TryAddSkillOnPanel"),
              (std::vector<std::string>{"TryAddSkillOnPanel(Frost)", "TryAddSkillOnPanel(SpiderManWeb)"}));

    // A new hero reads back what was written.
    ProbedHero& next = MakeHero();
    EXPECT_EQ(next.GetSpellsInInventory(), (std::vector<MagicSchool>{MagicSchool::Fire, MagicSchool::Blink,
                                                                     MagicSchool::Frost, MagicSchool::SpiderManWeb}));

    // Planted on a school that the reset takes away; reading 0 afterwards shows that the reset
    // clears cooldowns along with the list.
    hero.SetSkillCooldown(MagicSchool::Frost, 5.0f);
    quests->log.Clear();
    hero.ResetArmsState();
    EXPECT_EQ(hero.GetSpellsInInventory(), (std::vector<MagicSchool>{MagicSchool::Fire, MagicSchool::Blink}));
    EXPECT_EQ(PlayerPrefs::GetString(kKey, ""), "10,90");
    // The defaults count as earned again, so quests hear of them at a reset as they do at a first
    // grant.
    EXPECT_EQ(quests->log.calls, (std::vector<std::string>{"OnToolEarned(Fire)", "OnToolEarned(Blink)"}));
    EXPECT_EQ(hero.GetSkillCooldown(MagicSchool::Frost), 0.0f);
}

// --- Equipping -----------------------------------------------------------------------

TEST_F(SpellsTest, EquippingShowsTheOneRigAndTakesItsControllerAndABrokenRigIsRefusedAndLoggedOnce) {
    // The power scale is 1 plus the school's bonus, hence the 1.5 expected below.
    game->magicDamageBonuses[MagicSchool::Frost] = 0.5f;
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Frost, MagicSchool::Blink});
    ASSERT_TRUE(Shown(hero.armsInHand[0]));
    // The Frost rig exists, but a rig alone is not enough: the school must be owned too.
    hero.EquipArm(MagicSchool::Frost);
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Fire) << "not owned";

    hero.GiveNewArm(MagicSchool::Frost);
    hero.EquipArm(MagicSchool::Frost);
    EXPECT_FALSE(Shown(hero.armsInHand[0]));
    EXPECT_TRUE(Shown(hero.armsInHand[1]));
    EXPECT_FALSE(Shown(hero.armsInHand[2]));
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Frost);
    EXPECT_EQ(hero.GetLastMagic(), MagicSchool::Fire);
    EXPECT_EQ(hero.SpellIndex(), 1);
    WeaponController& frost = Rig(hero, MagicSchool::Frost);
    EXPECT_EQ(hero.GetWeaponController(), &frost);
    EXPECT_EQ(frost.GetOwner(), static_cast<IHittable*>(&hero));
    EXPECT_FLOAT_EQ(frost.PowerScale(), 1.5f);

    // An owned school without a rig, and a rig whose controller lost its record.
    hero.GiveNewArm(MagicSchool::Water);
    // Both schools are granted first, so the refusals below can come only from the rigs. Water was
    // not in the list given to Spawn, and Blink loses its record on the next line.
    hero.GiveNewArm(MagicSchool::Blink);
    Rig(hero, MagicSchool::Blink).weaponInfo = Ref<WeaponInfo>();
    LogCapture log;
    // Four attempts may log only two lines, one for each school. A refused equip must also leave
    // the earlier rig shown and its controller in use, or the hero would end up with no working
    // spell.
    for (int i = 0; i < 2; ++i) {
        hero.EquipArm(MagicSchool::Water);
        hero.EquipArm(MagicSchool::Blink);
    }
    EXPECT_EQ(log.Lines().size(), 2u) << "each logged once";
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Frost);
    EXPECT_EQ(hero.GetWeaponController(), &frost);
    EXPECT_TRUE(Shown(hero.armsInHand[1]));
}

TEST_F(SpellsTest, EquippingWhileAimingAimsAgainWithTheRigOfBefore) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Frost});
    hero.GiveNewArm(MagicSchool::Frost);
    // Shows the decorative projectile of the rig now in hand, index 0, which is the one the later
    // re-aim goes back to.
    hero.SetAimState();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Aiming);
    EXPECT_TRUE(hero.armsInHand[0].decorativeArrow->activeSelf());
    sound->log.Clear();
    // Aiming starts over inside this call, before the change of rig counts for it: the clip is the
    // one for Fire although Frost was asked for, and the Frost projectile stays hidden.
    hero.EquipArm(MagicSchool::Frost);
    EXPECT_EQ(sound->log.calls, std::vector<std::string>{"PlayClip(PrepareFire, Effects)"});
    EXPECT_TRUE(hero.IsPreparedToCast());
    EXPECT_FALSE(hero.armsInHand[1].decorativeArrow->activeSelf());
    Step();  // movement processed: aiming ends and hides the decorative projectile
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle);
    EXPECT_FALSE(hero.IsPreparedToCast());
}

// --- Casting -------------------------------------------------------------------------

TEST_F(SpellsTest, TheManaCheckUsesTheSpellEquippedBeforeAndADearCastEndsAtTheNextFrameWithNoMana) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Frost});
    hero.GiveNewArm(MagicSchool::Frost);
    Record(hero, MagicSchool::Fire).castCostBase = 10;
    Record(hero, MagicSchool::Frost).castCostBase = 150;
    // The check compares the mana with the cost of whatever is equipped at that moment. With 100
    // mana, Fire at 10 passes; asked again after the switch, Frost at 150 does not.
    EXPECT_TRUE(hero.IsEnoughManaForSpell());  // the hub asks with Fire equipped
    hero.EquipArm(MagicSchool::Frost);
    EXPECT_FALSE(hero.IsEnoughManaForSpell());
    // The cast does not repeat the check, it simply pays: 100 - 150 = -50. The debt lasts until
    // the next frame, which ends the cast and lifts the mana to 0.
    hero.StartMagicCasting();
    EXPECT_FLOAT_EQ(hero.GetCurrentMana(), -50.0f);
    EXPECT_TRUE(hero.IsCastingSpell());
    Step();
    EXPECT_FALSE(hero.IsCastingSpell());
    EXPECT_EQ(hero.GetCurrentMana(), 0.0f);
    EXPECT_EQ(ui->log.Count("OnSpellCastingEnd"), 1);
    EXPECT_EQ(Rig(hero, MagicSchool::Frost).log.calls.back(), "SetShooting(false, null)");
}

TEST_F(SpellsTest, ACastPaysReportsCoolsFiresAndRepeatsItsSoundAndAStopUndoesItInOrder) {
    ProbedHero& hero = Spawn();
    WeaponInfo& fire = Record(hero, MagicSchool::Fire);
    fire.castCostBase = 15;
    fire.castCostPerSecond = 10;
    fire.coolingTime = 0.5f;
    RecordingWeaponController& rig = Rig(hero, MagicSchool::Fire);
    sound->log.Clear();
    hero.StartMagicCasting();
    // The base cost is taken within the call, 100 - 15 = 85, before a frame has run.
    EXPECT_FLOAT_EQ(hero.GetCurrentMana(), 85.0f);
    EXPECT_EQ(quests->log.Named("OnToolUsed"), std::vector<std::string>{"OnToolUsed(Fire)"});
    EXPECT_FLOAT_EQ(hero.GetSkillCooldown(MagicSchool::Fire), 0.5f);
    EXPECT_EQ(rig.log.calls, std::vector<std::string>{"SetShooting(true, null)"});
    EXPECT_TRUE(hero.armsInHand[0].armAnimator->GetBool("Cast"));
    EXPECT_TRUE(hero.armsInHand[0].decorativeArrow->activeSelf());
    // Counts only the cast clip and reads the log anew at each call, so other sounds do not
    // disturb the numbers.
    const auto castSounds = [this] {
        return static_cast<int>(std::count(sound->log.calls.begin(), sound->log.calls.end(), "PlayClip(CastFire, Effects)"));
    };
    EXPECT_EQ(castSounds(), 1);
    Step();
    EXPECT_EQ(castSounds(), 2) << "the tick fires at its first update";
    StepSeconds(1.0f);
    EXPECT_EQ(hero.GetSkillCooldown(MagicSchool::Fire), 0.0f) << "ran down and stopped at 0";
    // Spending 10 a second, regenerating 10 a second.
    EXPECT_NEAR(hero.GetCurrentMana(), 85.0f, 0.5f);
    // That makes 3.1 s since the first tick, just past the interval of 3 s, so exactly one more
    // sound is due.
    StepSeconds(2.1f);
    EXPECT_EQ(castSounds(), 3) << "again 3 s after";

    hero.StopMagicCasting();
    EXPECT_FALSE(hero.IsCastingSpell());
    EXPECT_EQ(sound->log.calls.back(), "StopClip()");
    EXPECT_EQ(rig.log.calls.back(), "SetShooting(false, null)");
    EXPECT_FALSE(hero.armsInHand[0].armAnimator->GetBool("Cast"));
    EXPECT_FALSE(hero.armsInHand[0].decorativeArrow->activeSelf());
    // Brings the time to 6.1 s after the first tick. A tick still running would have sounded at 6
    // s and made the count 4.
    StepSeconds(3.0f);
    EXPECT_EQ(castSounds(), 3);
}

TEST_F(SpellsTest, AStealthCastFiresNothingAndAnotherCastOnlyClearsTheStealthFlag) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Stealth});
    hero.GiveNewArm(MagicSchool::Stealth);
    hero.EquipArm(MagicSchool::Stealth);
    hero.StartMagicCasting();
    hero.StopMagicCasting();
    EXPECT_TRUE(hero.IsInStealth());
    // An ordinary cast would have logged SetShooting(true, null) first. The other calls on the rig
    // are filtered out by name.
    EXPECT_TRUE(Rig(hero, MagicSchool::Stealth).log.Named("SetShooting") ==
                std::vector<std::string>{"SetShooting(false, null)"})
        << "the stop only";
    EXPECT_FALSE(hero.armsInHand[1].armAnimator->GetBool("Cast"));
    // Lets part of the stealth time run down, so the value read below comes from a countdown in
    // progress.
    StepSeconds(1.0f);
    hero.EquipArm(MagicSchool::Fire);
    // Read before the Fire cast and compared exactly a second later: a countdown still running
    // would have taken about 1 off it.
    const float left = hero.GetStealthTime();
    hero.StartMagicCasting();
    EXPECT_FALSE(hero.IsInStealth());
    StepSeconds(1.0f);
    EXPECT_EQ(hero.GetStealthTime(), left) << "the countdown stopped";
    // Breaking stealth by a cast goes no further than the flag; the entities get no
    // HideHiddenObjects call.
    EXPECT_EQ(entities->log.Count("HideHiddenObjects"), 0);
}

TEST_F(SpellsTest, ABlinkCastSpendsNoManaBySecond) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Blink});
    hero.GiveNewArm(MagicSchool::Blink);
    hero.EquipArm(MagicSchool::Blink);
    // Five times the regeneration of 10 a second, so a charge by the second could not go
    // unnoticed.
    Record(hero, MagicSchool::Blink).castCostPerSecond = 50;
    hero.StartMagicCasting();
    const float paid = hero.GetCurrentMana();
    StepSeconds(1.0f);
    // If the start left 85, a second later there must be 95; with the 50 charged it would be 45.
    // The minimum allows for the cap of 100.
    EXPECT_NEAR(hero.GetCurrentMana(), std::min(paid + 10.0f, 100.0f), 0.3f);
    EXPECT_TRUE(hero.IsCastingSpell());
}

// --- Blink -------------------------------------------------------------------------------

struct BlinkCase {
    const char* what;
    float pitch;       // degrees down
    float groundSize;  // the ground's side
    float wallZ;       // 0: no wall
    bool moves;
    float landingZ;    // where the hero lands along the view; 0: where the view meets the ground
};

class BlinkTest : public SpellsTest, public ::testing::WithParamInterface<BlinkCase> {
protected:
    // Goes straight to the base set-up and skips the one of SpellsTest, which would already lay a
    // ground. The case with too little ground below the landing point depends on this.
    void SetUp() override {
        HeroTest::SetUp();
        BootServices();
    }
};

TEST_P(BlinkTest, ABlinkLandsWhereTheRayMeetsGroundOrBelowAPointShortOfAnObstacleOrOfItsReach) {
    const BlinkCase& c = GetParam();
    MakeGround(c.groundSize);
    // The wall is 1 m thick, so shifting its centre by 0.5 puts its near face exactly at wallZ: 5
    // gives a wall from 5 to 6.
    if (c.wallZ > 0) MakeBox("Wall", Vector3(0, 3, c.wallZ + 0.5f), Vector3(10, 6, 1), kObstaclesLayer);
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Blink});
    GameObject& marker = GameObject::Create("Marker");
    marker.SetActive(false);
    GameObject& effectObject = GameObject::Create("BlinkEffect");
    // The object stays inactive while the particle system is added and set up, so playOnAwake is
    // already off when it wakes. Otherwise the effect could be playing before the blink and its
    // checks would prove nothing.
    effectObject.SetActive(false);
    ParticleSystem& effect = effectObject.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    effect.loop = false;
    effectObject.SetActive(true);
    hero.blinkPointObject = Ref<GameObject>(&marker);
    hero.blinkEffect = Ref<ParticleSystem>(&effect);
    hero.GiveNewArm(MagicSchool::Blink);
    hero.EquipArm(MagicSchool::Blink);
    hero.GetTransform()->SetLocalRotation(Quaternion::Euler(c.pitch, 0, 0));
    // A frame with the new view runs before the cast, and another one during it to update the
    // marker. The move itself happens inside StopMagicCasting, so the expected place is worked out
    // before that call.
    Step();

    hero.StartMagicCasting();
    Step();
    // Where the view's ray meets the ground. The marker shows ground hits
    // up to 20 m (walls are no ground), whatever the reach.
    const Transform& eye = hero.cameraController->transform();
    // Length of the view ray down to y = 0. An eye 1.6 m up looking 10 degrees down gets 1.6 /
    // 0.174, about 9.2 m; at 4 degrees it is about 22.9 m, past the marker's range. A level view
    // never meets the ground and gets a huge length instead of a division by zero.
    const float along = eye.forward().y < 0 ? eye.position().y / -eye.forward().y : 1e9f;
    EXPECT_EQ(marker.activeSelf(), along <= 20.0f) << c.what;
    const float landingZ = c.landingZ > 0 ? c.landingZ : eye.position().z + eye.forward().z * along;

    const Vector3 before = hero.GetTransform()->position();
    hero.StopMagicCasting();
    // With no ground to land on, the stop must leave both the hero and the effect alone, so the
    // landing checks below do not apply.
    if (!c.moves) {
        EXPECT_LT((hero.GetTransform()->position() - before).magnitude(), 1e-4f) << c.what;
        EXPECT_FALSE(effect.isPlaying()) << c.what;
        return;
    }
    EXPECT_NEAR(hero.GetTransform()->position().z, landingZ, 0.01f) << c.what;
    EXPECT_NEAR(hero.GetTransform()->position().y, 0.0f, 1e-3f) << c.what << ": at the ground point";
    EXPECT_TRUE(effect.isPlaying()) << c.what;
    EXPECT_FALSE(marker.activeSelf()) << c.what;
    // Right after the blink it is the transform's own position that lies on the ground point; the
    // feet are checked only once a frame has run.
    Step();
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.05f) << c.what << ": standing on the ground again";
}

// The step back from an obstacle is level: 5 - 1 = 4.0, while 1 m along the ray at 10 degrees
// would end at 4.015, outside the tolerance of 0.01. With nothing hit, the reach of 30 gives 29 in
// the same way. A ground with a side of 20 ends well before z 29, so the last case finds nothing
// below.
INSTANTIATE_TEST_SUITE_P(
    Rays, BlinkTest,
    ::testing::Values(
        // At 10 degrees down the view meets the ground under 10 m ahead.
        BlinkCase{"ground in reach", 10, 100, 0, true, 0},
        // An obstacle before the ground hit: 1 m back, then down.
        BlinkCase{"obstacle before the ground", 10, 100, 5, true, 4.0f},
        // Looking level: no ground; the wall within reach.
        BlinkCase{"obstacle only", 0, 100, 20, true, 19.0f},
        // Nothing within the reach of 30: below a point 29 m ahead.
        BlinkCase{"nothing hit", 0, 100, 0, true, 29.0f},
        // Ground beyond the marker's 20 m but within the reach.
        BlinkCase{"ground beyond the marker", 4, 100, 0, true, 0},
        // Nothing below the point 29 m ahead: the hero stays.
        BlinkCase{"no ground to drop on", 0, 20, 0, false, 0}));

// --- Kick --------------------------------------------------------------------------------

class KickTest : public SpellsTest {
protected:
    // Builds a body the kick can find: a 0.4 m cube, by default on the obstacles layer and solid.
    // The component is added last, when layer, position and collider are already set, and the
    // reference returned belongs to the new object.
    template <class T>
    T& Place(const std::string& name, const Vector3& at, int layer = kObstaclesLayer, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(Vector3(0.4f, 0.4f, 0.4f));
        box.SetIsTrigger(trigger);
        return go.AddComponent<T>();
    }
};

TEST_F(KickTest, TheStrikePushesBotsWearsTelekinesisShattersIceAndPushesTheFirstBodyToo) {
    ProbedHero& hero = Spawn();
    RecordingTelekinetic& first = Place<RecordingTelekinetic>("First", Vector3(0, 1, 1.5f));
    // The trigger flag makes this bot prove that the kick's search includes trigger colliders; the
    // dead one behind it is solid.
    PushRecordingBot& bot = Place<PushRecordingBot>("Bot", Vector3(0.3f, 1, 2.5f), kObstaclesLayer, true);
    PushRecordingBot& dead = Place<PushRecordingBot>("Dead", Vector3(-0.3f, 1.4f, 3.0f));
    IceCube& ice = Place<IceCube>("Ice", Vector3(0, 0.8f, 4.5f));
    // Nearer than the bots but on the ground layer, so only its layer can explain why it stays
    // untouched.
    RecordingTelekinetic& elsewhere = Place<RecordingTelekinetic>("Other layer", Vector3(0, 1, 2), kGroundLayer);
    // The ice at 4.5 is hit and this one at 7 is not, which brackets the length of the strike.
    RecordingTelekinetic& far = Place<RecordingTelekinetic>("Far", Vector3(0, 1, 7));
    Step();
    // Health is set after the frame, so nothing that runs in it can change the values the kick
    // sees.
    bot.currentHealth = 10;  // alive; a bot that is not frozen (on a trigger collider: triggers count)
    dead.currentHealth = 0;

    hero.Kick();
    EXPECT_EQ(bot.log.calls, std::vector<std::string>{"Push(700, 10, 10, 1, null)"});
    EXPECT_TRUE(dead.log.calls.empty());
    // The nearest body gets both calls in this order: its resistance is worn down like that of
    // other telekinetic bodies, then comes the extra push meant for the first one hit.
    EXPECT_EQ(first.log.calls,
              (std::vector<std::string>{"ReduceTelekinesisResistance(10)", "Push(2000, 10, 0, 3, null)"}));
    EXPECT_TRUE(ice.IsShattered());
    EXPECT_TRUE(elsewhere.log.calls.empty());
    EXPECT_TRUE(far.log.calls.empty());
}

// A barrel that records the kicks it gets.
class KickedBarrel : public BarrelDestructibleProps {
public:
    static void Describe(TypeBuilder<KickedBarrel>& t) { t.Base<BarrelDestructibleProps>(); }
    CallLog log;
    // The base version is not called, so the barrel stays whole and the kick leaves only this
    // record.
    void KickFromPlayer(float pushForce, float damage) override { log.Add("KickFromPlayer", pushForce, damage); }
};

TEST_F(KickTest, TheStrikeOpensAFreeChestButNotAPremiumOneKicksLootOutBreaksGlassAndKnocksABarrel) {
    // The type is registered before Place adds it as a component further down.
    TypeRegistry::Global().Register<KickedBarrel>("Test.KickedBarrel");
    ProbedHero& hero = Spawn();
    // The glass stands behind this chest at the same x, and the barrel behind the premium one, so
    // the strike also has to reach what is covered by a nearer body.
    ActivatableContainer& chest = Place<ActivatableContainer>("Chest", Vector3(-0.4f, 1, 1.5f));
    ActivatableContainer& premium = Place<ActivatableContainer>("Premium chest", Vector3(0.4f, 1, 2.0f));
    premium.isPremium = true;
    KickLootGenerator& crate = Place<KickLootGenerator>("Loot crate", Vector3(0, 1, 2.5f));
    // Set before the first frame, from which the crate takes its count; one kick then leaves 2 - 1
    // = 1.
    crate.maxKicksCount = 2;
    Glass& glass = Place<Glass>("Glass", Vector3(-0.4f, 1, 3.0f));
    KickedBarrel& barrel = Place<KickedBarrel>("Barrel", Vector3(0.4f, 1, 3.5f));
    Step();
    ASSERT_EQ(crate.KicksCountLeft(), 2);

    hero.Kick();
    EXPECT_TRUE(chest.ChestAlreadyOpened());
    EXPECT_FALSE(premium.ChestAlreadyOpened()) << "a premium chest opens only behind its ad";
    EXPECT_EQ(crate.KicksCountLeft(), 1);
    EXPECT_TRUE(glass.IsShattered());
    EXPECT_EQ(barrel.log.calls, std::vector<std::string>{"KickFromPlayer(200, 2.5)"});
}

TEST_F(KickTest, AKickTimelineOnlyPlaysAndADeadHeroDoesNotKick) {
    ProbedHero& hero = Spawn();
    PushRecordingBot& bot = Place<PushRecordingBot>("Bot", Vector3(0, 1, 2));
    GameObject& timeline = GameObject::Create("KickTimeline");
    PlayableDirector& director = timeline.AddComponent<PlayableDirector>();
    TimelineAsset kick;
    // A length of 1 s keeps the director playing when it is checked right after the kick.
    kick.SetFixedDuration(1.0f);
    director.SetPlayableAsset(&kick);
    hero.kickDirector = Ref<PlayableDirector>(&director);
    Step();
    hero.Kick();
    EXPECT_TRUE(director.isPlaying());
    // With a timeline assigned, Kick starts it and does not strike, so the bot in range stays
    // untouched.
    EXPECT_TRUE(bot.log.calls.empty());

    // Without the timeline a living hero would strike at once, so the silence below is due to the
    // hero's death. Both ways in are tried, the direct call and the input channel.
    hero.kickDirector = Ref<PlayableDirector>();
    hero.SetHealth(0);
    hero.Kick();
    input->Send(InputType::Kick, 1);
    EXPECT_TRUE(bot.log.calls.empty());
}

TEST_F(KickTest, MoreThanThirtyTwoHitsAreNotSeen) {
    ProbedHero& hero = Spawn();
    std::vector<RecordingTelekinetic*> bodies;
    // Five columns 0.3 m apart and eight rows 0.4 m apart, from z 1.5 to 4.3. The last row is
    // nearer than the ice that the strike reaches in the test above, so the count is cut by the
    // limit and not by the distance.
    for (int i = 0; i < 40; ++i)
        bodies.push_back(&Place<RecordingTelekinetic>("Body", Vector3(static_cast<float>(i % 5) * 0.3f - 0.6f, 1,
                                                                        1.5f + static_cast<float>(i / 5) * 0.4f)));
    Step();
    hero.Kick();
    int worn = 0;
    for (RecordingTelekinetic* b : bodies) worn += b->log.Count("ReduceTelekinesisResistance");
    // Eight of the 40 bodies get nothing. The sum does not depend on which ones are left out, only
    // on how many are hit.
    EXPECT_EQ(worn, 32);
}

// --- Kill log ----------------------------------------------------------------------------

TEST_F(SpellsTest, TheKillLogMatchesPartsOfTitlesKeepsRepeatsAndOutlivesARespawn) {
    ProbedHero& hero = Spawn();
    PushRecordingBot& guard = GameObject::Create("Guard").AddComponent<PushRecordingBot>();
    guard.title = "Guard 12";
    hero.OnEnemyKilled(&guard);
    // A second kill of the same bot adds a second entry, so the log is a list and not a set.
    hero.OnEnemyKilled(&guard);
    // A kill without a bot is ignored: it adds no entry.
    hero.OnEnemyKilled(nullptr);
    hero.Respawn(false);
    EXPECT_EQ(hero.KillLog(), (std::vector<std::string>{"Guard 12", "Guard 12"}));
    EXPECT_TRUE(hero.IsEnemyKilled("Guard"));
    // This part runs across the space in "Guard 12", so the search works on the raw title and not
    // on whole words.
    EXPECT_TRUE(hero.IsEnemyKilled("d 1"));
    EXPECT_FALSE(hero.IsEnemyKilled("guard")) << "ordinal";
    EXPECT_FALSE(hero.IsEnemyKilled("Guard 13"));
}

}  // namespace
}  // namespace sky::test
