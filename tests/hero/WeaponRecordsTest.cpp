// Weapon records and the rig look-ups: refused numbers and templates at
// load, the damage figures read from templates, and the hero's rigs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/AssetDatabase.h"
#include "hero/DamageArea.h"
#include "hero/PlayerController.h"
#include "hero/Projectile.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

// Writes small JSON assets to a temporary folder, loads weapon records from it and checks which
// are refused and what figures the accepted ones give. SetUp makes the folder the asset root, so
// the paths in the records and in the tests are relative to it. The figures are read from the
// controller's fields and templates without a shot or a frame. The last test builds a hero with
// sound and broken rigs in memory and asks it for weapons by school.
class WeaponRecordsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-weapons-XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so the pattern has to be writable
        // and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        AssetDatabase::SetRoot(dir);
        // Names data/Burn.json before that file exists, which is fine because nothing is loaded
        // until a test asks for it.
        Write("prefabs/Fireball.json", R"({"name": "FireBall", "components": [
            {"type": "Projectile", "fields": {"damageMin": 4, "damageMax": 9, "debuffInfo": {"asset": "data/Burn.json"}}}]})");
        Write("prefabs/Puddle.json", R"({"name": "Puddle", "components": [
            {"type": "DamageArea", "fields": {"tickDamageMin": 1, "tickDamageMax": 3, "tickPeriod": 0.5}}]})");
        Write("prefabs/Rock.json", R"({"name": "Rock"})");
        Write("data/Burn.json", R"({"type": "DebuffInfo", "fields": {"damagePerSecond": 2, "duration": 3,
                                    "debuffSchool": "Fire"}})");
    }
    void TearDown() override {
        CombatTest::TearDown();
        // With an error code, a folder that can't be removed does not throw and fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((dir / path).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a load reads it.
        std::ofstream(dir / path) << text;
    }

    // Loads a weapon record with the given fields; the error when refused.
    std::string LoadWeapon(const std::string& name, const std::string& fields) {
        Write("data/" + name + ".json", R"({"type": "WeaponInfo", "fields": {)" + fields + "}}");
        std::string error;
        return AssetDatabase::TryLoad<WeaponInfo>("data/" + name + ".json", error) ? std::string() : error;
    }

    std::filesystem::path dir;
};

TEST_F(WeaponRecordsTest, NumbersThatStallOrBreakAWeaponAreRefusedAtTheirPath) {
    struct Case {
        const char* fields;
        const char* expected;
    };
    // A rate of 0 would make the reload, 60 / rate, endless, and a cooling time of 0 would divide
    // by zero. Rock has no components, while Fireball has one of the wrong kind for an area; both
    // are refused when the record loads, not at the first shot.
    const Case cases[] = {
        {R"("rpm": 0)", "$.fields.rpm: must be greater than 0"},
        {R"("channeling": true, "ticksPerMinute": -60)", "$.fields.ticksPerMinute: must be greater than 0"},
        {R"("coolingTime": 0)", "$.fields.coolingTime: must be greater than 0"},
        {R"("cost": -5)", "$.fields.cost: must be at least 0"},
        {R"("shootDistance": -1)", "$.fields.shootDistance: must be at least 0"},
        {R"("castCostPerSecond": -2)", "$.fields.castCostPerSecond: must be at least 0"},
        {R"("projectilePrefab": {"asset": "prefabs/Rock.json"})",
         "$.fields.projectilePrefab: prefab \"prefabs/Rock.json\" has no Projectile on its root object"},
        {R"("damageAreaToSpawn": {"asset": "prefabs/Fireball.json"})", "has no DamageArea on its root object"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case has its own file name, and the error has to name that file.
        const std::string name = "Bad" + std::to_string(i++);
        const std::string error = LoadWeapon(name, c.fields);
        EXPECT_NE(error.find("data/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fields << " gave: " << error;
    }
    // Rock was refused as a projectile but is accepted here, because an object to spawn needs no
    // particular component.
    EXPECT_EQ(LoadWeapon("Good", R"("rpm": 30, "objectToSpawn": {"asset": "prefabs/Rock.json"})"), "");
}

TEST_F(WeaponRecordsTest, DamageFiguresReadTheTemplatesAndTriggers) {
    ASSERT_EQ(LoadWeapon("Staff", R"("projectilePrefab": {"asset": "prefabs/Fireball.json"},
                                     "damageAreaToSpawn": {"asset": "prefabs/Puddle.json"}, "ticksPerMinute": 120)"),
              "");
    Ref<WeaponInfo> staff = AssetDatabase::Load<WeaponInfo>("data/Staff.json");
    GameObject& rig = GameObject::Create("Rig");
    WeaponController& controller = rig.AddComponent<WeaponController>();
    controller.weaponInfo = staff;
    // Makes two triggers, 1 to 2 and 2.5 to 5, each ticking every 0.5 s.
    for (float max : {2.0f, 5.0f}) {
        DamageTrigger& trigger = GameObject::Create("Trigger", &rig.transform()).AddComponent<DamageTrigger>();
        trigger.tickDamageMin = max / 2;
        trigger.tickDamageMax = max;
        trigger.tickPeriod = 0.5f;
        controller.damageTriggers.emplace_back(&trigger);
    }
    controller.damageTriggers.emplace_back();  // an empty slot counts nothing
    // The Fireball's 4 plus both triggers, 7.5 in all. The Puddle's area is left out of single
    // hits.
    EXPECT_FLOAT_EQ(controller.GetMinDamage(), 4 + 1 + 2.5f);
    EXPECT_FLOAT_EQ(controller.GetMaxDamage(), 9 + 2 + 5);
    // Projectile debuff 2 + triggers (1 + 2.5) / 0.5 + area 1 / 0.5: no stream, no lightning.
    EXPECT_FLOAT_EQ(controller.GetMinDpsFromTicks(), 2 + 7 + 2);
    // The debuff's 2, the triggers (2 + 5) / 0.5 = 14 and the area 3 / 0.5 = 6 make 22.
    EXPECT_FLOAT_EQ(controller.GetMaxDpsFromTicks(), 2 + 14 + 6);
    // Rock carries no bolt, yet the lightning term appears: the figure needs a prefab to be set
    // and does not look inside it. The term adds 120 x 10 / 60 x 1.5 = 30.
    controller.lightningBoltPrefab = PrefabTemplate<LightningBolt>(AssetDatabase::Load<Prefab>("prefabs/Rock.json"));
    EXPECT_FLOAT_EQ(controller.GetMaxDpsFromTicks(), 2 + 14 + 6 + 120 * 10 / 60.0f * 1.5f);
    // The 120 ticks a minute do not count here, because a weapon that is not channelled reloads by
    // its rpm.
    EXPECT_FLOAT_EQ(controller.GetReloadTime(), 1.0f);  // 60 rpm, not channelled
}

TEST_F(WeaponRecordsTest, RigLookUpsTakeTheFirstRigOfASchoolAndSkipBrokenRigs) {
    Boot();
    GameObject& go = GameObject::Create("Hero");
    // The hero stays inactive until armsInHand is filled, so it first becomes active with all its
    // rigs in place.
    go.SetActive(false);
    PlayerController& hero = go.AddComponent<PlayerController>();
    ArmInHand fire = MakeRig(go.transform(), MagicSchool::Fire, 1);
    ArmInHand fireToo = MakeRig(go.transform(), MagicSchool::Fire, 2);
    ArmInHand frost = MakeRig(go.transform(), MagicSchool::Frost, 3);
    // Removed at once and not at the end of a frame, because the look-ups below run without a
    // step. The rig's object stays but has no controller.
    DestroyImmediate(frost.armInstance->GetComponent<WeaponController>());
    ArmInHand web;
    web.armType = MagicSchool::SpiderManWeb;  // no rig object
    hero.armsInHand = {fire, frost, web, fireToo};
    go.SetActive(true);
    const Ref<WeaponInfo> fireInfo = fire.armInstance->GetComponent<WeaponController>()->weaponInfo;

    EXPECT_EQ(hero.GetWeaponInfo(MagicSchool::Fire), fireInfo);
    EXPECT_EQ(hero.GetWeaponControllerForSpell(MagicSchool::Fire), fire.armInstance->GetComponent<WeaponController>());
    // Three ways to have no weapon: a rig without a controller, an entry without a rig object and
    // a school with no entry at all. Each gives an empty result.
    for (MagicSchool missing : {MagicSchool::Frost, MagicSchool::SpiderManWeb, MagicSchool::Water}) {
        EXPECT_FALSE(hero.GetWeaponInfo(missing)) << EnumName(missing);
        EXPECT_FALSE(hero.GetWeaponControllerForSpell(missing)) << EnumName(missing);
    }
    // Each rig answers for its school, so the second Fire rig shows the first's record.
    EXPECT_EQ(hero.GetWeaponInfos(), (std::vector<Ref<WeaponInfo>>{fireInfo, {}, {}, fireInfo}));
    EXPECT_TRUE(hero.GetEquippedWeapons().empty());
    // The web has no rig object but can still be given, and then takes an empty place in the
    // equipped list.
    hero.GiveNewArm(MagicSchool::SpiderManWeb);
    hero.GiveNewArm(MagicSchool::Fire);
    EXPECT_TRUE(hero.HasSpell(MagicSchool::Fire));
    // The list follows armsInHand, not the order of giving: Fire, the empty web, then the second
    // Fire rig, which counts because its school is owned. Frost was not given and is left out
    // altogether.
    EXPECT_EQ(hero.GetEquippedWeapons(), (std::vector<Ref<WeaponInfo>>{fireInfo, {}, fireInfo}));
    EXPECT_EQ(hero.GetCurrentWeaponInfo(), fireInfo);
}

}  // namespace
}  // namespace sky::test
