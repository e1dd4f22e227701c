// The destructible prop core: damage intake behind the level gate and the
// immunities with texts and flash, grouped tick numbers, regeneration and
// heals, power scaling, the hidden-object switch, the break with its nearby
// queries, the die step, re-placement, and the debuff table with visuals.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "flow/DropInfo.h"
#include "hero/IceCube.h"
#include "tests/world/WorldTestSupport.h"
#include "world/BaseDestructibleProps.h"
#include "world/PresetDestructibleProps.h"

namespace sky::test {
namespace {

// A prop that writes its break hooks to a log, with the sizes of the lists it is handed.
class RecordingProps : public BaseDestructibleProps {
public:
    // Names the engine-side base class for the registration that SetUp performs.
    static void Describe(TypeBuilder<RecordingProps>& t) { t.Base<BaseDestructibleProps>(); }
    CallLog log;
    // The overrides write to the log and do not call the base, so a break in these tests has no
    // effect on its neighbours beyond the logged call.
    void Destruct() override { log.Add("Destruct"); }
    void TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) override {
        log.Add("TryHitBot", static_cast<int>(bots.size()));
    }
    void TryHitExplodables(const std::vector<Ref<ExplodableProps>>& e) override {
        log.Add("TryHitExplodables", static_cast<int>(e.size()));
    }
    void TryHitVehicles(const std::vector<Ref<VehicleProps>>& v) override {
        log.Add("TryHitVehicles", static_cast<int>(v.size()));
    }
};

class BaseDestructiblePropsTest : public WorldTest {
protected:
    // The test type is registered before the world boots, and so before Prop makes an instance of
    // it.
    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::Global().Register<RecordingProps>("Test.RecordingProps");
        BootWorld();
    }

    // A prop of 10 health with a mesh and a health bar, started.
    RecordingProps& Prop(const std::function<void(RecordingProps&)>& configure = {}) {
        // The callback fills in the fields before the first frame. The mesh and bar members are
        // overwritten by each call, so they belong to the prop made last. The caller's configure
        // runs at the end: it can override the defaults, such as a health of 10, and can already
        // use mesh and bar.
        RecordingProps& prop = Make<RecordingProps>("Lamp", Vector3(0, 0, 5), [&](RecordingProps& p) {
            p.maxHealth = 10;
            p.enemyLayerMask = 1 << kEnemyLayer;
            mesh = &AddMesh(p.transform());
            bar = &HealthBar(p.transform());
            p.hpBar = Ref<Image>(bar);
            if (configure) configure(p);
        });
        Step();
        return prop;
    }

    // The image is the fill of the bar, and the object switched on and off is its parent, so the
    // parent's own flag is read.
    bool BarShown() const { return bar->transform().parent()->gameObject().activeSelf(); }

    MeshRenderer* mesh = nullptr;
    Image* bar = nullptr;
};

// --- Intake -------------------------------------------------------------------------

TEST_F(BaseDestructiblePropsTest, IntakeGatesLevelAndImmunitiesAndShowsTheRightText) {
    // One row is one hit on a fresh prop: the hero's Fire level, the prop's level and immunities,
    // the hit itself, then the texts, the flash and the health it must leave.
    struct Case {
        const char* what;
        int heroFireLevel;
        int entityLevel;
        std::vector<MagicSchool> magicResists, debuffResists;
        MagicSchool school;
        bool periodic;
        float amount;
        std::vector<std::string> status, combat;
        bool flashes;
        float health;
    };
    // A hit is refused with a text and a flash when the hero's level is too low or when both
    // immunities cover the school; a tick is refused silently. Damage immunity alone blocks the
    // hit without a word, and debuff immunity alone blocks no damage. Texts round up: 2.3 shows as
    // "-3" while the health falls by the exact amount, from 10 to 7.7.
    const std::vector<Case> cases = {
        {"level too low", 1, 2, {}, {}, MagicSchool::Fire, false, 5, {"FIRE Lvl 2 required"}, {}, true, 10},
        {"level too low, a tick", 1, 2, {}, {}, MagicSchool::Fire, true, 5, {}, {}, false, 10},
        {"level reached", 2, 2, {}, {}, MagicSchool::Fire, false, 5, {}, {"-5"}, false, 5},
        {"damage immunity only", 1, 1, {MagicSchool::Frost}, {}, MagicSchool::Frost, false, 5, {}, {}, false, 10},
        {"full immunity", 1, 1, {MagicSchool::Frost}, {MagicSchool::Frost}, MagicSchool::Frost, false, 5,
         {"IMMUNE TO FROST"}, {}, true, 10},
        {"full immunity, a tick", 1, 1, {MagicSchool::Frost}, {MagicSchool::Frost}, MagicSchool::Frost, true, 5, {},
         {}, false, 10},
        {"debuff immunity only", 1, 1, {}, {MagicSchool::Poison}, MagicSchool::Poison, false, 2.3f, {}, {"-3"}, false,
         7.7f},
        {"a hit of 0", 1, 1, {}, {}, MagicSchool::None, false, 0, {}, {}, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->magicLevels[MagicSchool::Fire] = c.heroFireLevel;
        RecordingProps& prop = Prop([&](RecordingProps& p) {
            p.entityLevel = c.entityLevel;
            p.magicResists = c.magicResists;
            p.debuffResists = c.debuffResists;
        });
        // The fake UI is shared by the rows, so the texts of the row before are cleared ahead of
        // the hit.
        ui->statusTexts.clear();
        ui->combatTexts.clear();
        prop.GetDamage(c.amount, c.school, c.periodic);
        EXPECT_EQ(StatusTexts(), c.status);
        EXPECT_EQ(CombatTexts(), c.combat);
        if (!c.status.empty()) {
            EXPECT_EQ(ui->statusTexts[0].color, Color(1, 0, 0, 1));
            EXPECT_EQ(ui->statusTexts[0].point, bar->transform().position()) << "at the bar";
        }
        if (!c.combat.empty()) {
            EXPECT_EQ(ui->combatTexts[0].color, Color(1, 1, 1, 1));
        }
        EXPECT_NEAR(prop.Health(), c.health, 1e-5f);
        StepSeconds(0.5f);
        // Half a second in, the flash is at its reddest. A green channel under 0.1 tells red from
        // the mesh's normal colour, so the same test also proves that the other rows do not flash.
        const Color shown = mesh->material().color();
        EXPECT_EQ(shown.g < 0.1f, c.flashes) << "red half a second in: " << shown.g;
        // The object goes away during the next step, so the step keeps this prop out of the next
        // row.
        Destroy(&prop.gameObject());
        Step();
    }
}

TEST_F(BaseDestructiblePropsTest, RefusalsShowOnceASecondAndAResetKeepsTheThrottle) {
    game->magicLevels[MagicSchool::Fire] = 1;
    // A Fire level of 1 against an entity level of 3 makes each of the Fire hits below a refusal,
    // and the health plays no part.
    RecordingProps& prop = Prop([](RecordingProps& p) { p.entityLevel = 3; });
    prop.GetDamage(1, MagicSchool::Fire, false);
    StepSeconds(0.5f);
    prop.GetDamage(1, MagicSchool::Fire, false);
    EXPECT_EQ(ui->statusTexts.size(), 1u);
    // ResetProps places the prop at the preset's spawn position, so the preset needs a transform
    // even though this test looks at the texts alone.
    PresetDestructibleProps preset;
    preset.spawnPosition = Ref<Transform>(&GameObject::Create("Spot").transform());
    prop.ResetProps(nullptr, preset);
    prop.GetDamage(1, MagicSchool::Fire, false);
    EXPECT_EQ(ui->statusTexts.size(), 1u) << "the reset keeps the throttle";
    // This is 0.5 + 0.6 = 1.1 seconds after the first text, past the one second throttle. Had the
    // reset or the swallowed hits restarted the throttle, 0.6 seconds would be too short and the
    // second text would be missing.
    StepSeconds(0.6f);
    prop.GetDamage(1, MagicSchool::Fire, false);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"FIRE Lvl 3 required", "FIRE Lvl 3 required"}));
}

TEST_F(BaseDestructiblePropsTest, TicksAreSummedUntilAPointShowsTheTicksOwnCeilingAndDoNotDelayRegeneration) {
    RecordingProps& prop = Prop([](RecordingProps& p) {
        p.healthRegen = 1.0f;
        p.regenStartDelay = 0.5f;
    });
    StepSeconds(1.0f);  // the regeneration delay is long over
    // The running sum goes 0.4, 0.8, 1.2 and passes one point at the third tick. The text is the
    // ceiling of that tick, 0.4 giving "-1", and not of the sum, which would give "-2".
    for (int i = 0; i < 3; ++i) prop.GetDamage(0.4f, MagicSchool::Poison, true);
    EXPECT_EQ(CombatTexts(), (std::vector<std::string>{"-1"})) << "only the third tick, and its own ceiling";
    prop.GetDamage(0.4f, MagicSchool::Poison, true);
    EXPECT_EQ(CombatTexts().size(), 1u) << "the sum starts again";
    // Four ticks of 0.4 take 1.6 from 10. No frame has passed since the first tick, so
    // regeneration has added nothing yet.
    EXPECT_NEAR(prop.Health(), 8.4f, 1e-4f);
    // One frame is enough to see health rise, because the 0.5 second delay ran out before the
    // ticks. If a tick restarted it, health would still be at 8.4 here.
    Step();
    EXPECT_GT(prop.Health(), 8.4f) << "ticks never reset the delay";

    prop.GetDamage(0.0f, MagicSchool::None, false);
    EXPECT_EQ(CombatTexts().size(), 1u) << "a hit of 0 shows nothing";
    const float afterZero = prop.Health();
    // 0.3 seconds lie inside the 0.5 second delay that the zero hit restarted, so health must
    // stand still. The next wait brings the total to 0.8 seconds, and regeneration is running
    // again.
    StepSeconds(0.3f);
    EXPECT_NEAR(prop.Health(), afterZero, 1e-5f) << "but restarts the delay";
    StepSeconds(0.5f);
    EXPECT_GT(prop.Health(), afterZero);
}

TEST_F(BaseDestructiblePropsTest, HealsDoNotClampAndHideTheBarAtFull) {
    RecordingProps& prop = Prop();
    // 0.1 off 10 leaves 9.9, so the bar fills to 0.99 and is shown as soon as the prop is not
    // whole.
    prop.GetDamage(0.1f, MagicSchool::None, false);
    EXPECT_TRUE(BarShown());
    EXPECT_NEAR(bar->fillAmount(), 0.99f, 1e-5f);
    // 9.9 + 0.5 gives 10.4, which is kept above the maximum of 10. Health at or over the maximum
    // hides the bar and also turns the next heal into a no-op.
    prop.Heal(0.5f);
    EXPECT_NEAR(prop.Health(), 10.4f, 1e-5f);
    EXPECT_FALSE(BarShown());
    prop.Heal(0.5f);
    EXPECT_NEAR(prop.Health(), 10.4f, 1e-5f) << "a further heal does nothing";
}

TEST_F(BaseDestructiblePropsTest, PowerScalingKeepsTheRatioAndNeverDividesByZero) {
    struct Case {
        float maxHealth, damage, scale, health, current;
    };
    // The columns are maximum, damage taken, scale, then the expected maximum and health. With 5
    // of 10 left, a scale of 2 gives 10 of 20, so the ratio of one half stays. Scales of 0 and -1
    // are ignored and leave 5 of 10. An undamaged prop scaled by 0.5 ends whole at 5 of 5.
    for (const Case& c : std::vector<Case>{{10, 5, 2, 20, 10}, {10, 5, 0, 10, 5}, {10, 5, -1, 10, 5}, {10, 0, 0.5f, 5, 5}}) {
        RecordingProps& prop = Prop([&](RecordingProps& p) { p.maxHealth = c.maxHealth; });
        prop.GetDamage(c.damage, MagicSchool::None, false);
        prop.ScalePower(c.scale);
        EXPECT_FLOAT_EQ(prop.MaxHealth(), c.health) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(prop.Health(), c.current) << "scale " << c.scale;
        Destroy(&prop.gameObject());
        Step();
    }
    // A prop built at health 0 (no load check on code): the new maximum, and an empty bar.
    RecordingProps& zero = Prop([](RecordingProps& p) { p.maxHealth = 0; });
    // With a maximum of 0 the fill would be 0 divided by 0; the bar must read a plain 0 instead.
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // The prop started at 0 of 0, so there is no ratio to keep. After scaling, health is set to
    // the whole new maximum, 10 times 2.
    zero.maxHealth = 10;
    zero.ScalePower(2);
    EXPECT_FLOAT_EQ(zero.MaxHealth(), 20.0f);
    EXPECT_FLOAT_EQ(zero.Health(), 20.0f);
}

TEST_F(BaseDestructiblePropsTest, TheFlashTweensEachRenderersOwnMaterialAndBack) {
    auto shared = Material::Create("Lit");
    shared->SetColor(Color(0.2f, 0.6f, 0.2f, 1));
    MeshRenderer* second = nullptr;
    game->magicLevels[MagicSchool::Fire] = 1;
    // The configure callback runs after Prop has added the first mesh, so mesh is valid here and
    // both renderers can be given the same shared material.
    RecordingProps& prop = Prop([&](RecordingProps& p) {
        p.entityLevel = 2;
        mesh->SetSharedMaterial(shared);
        second = &AddMesh(p.transform());
        second->SetSharedMaterial(shared);
    });
    prop.GetDamage(1, MagicSchool::Fire, false);
    // The tween reaches full red at half a second and needs another half second to return. The
    // later wait of 0.52 adds a frame of slack, so the original colour can be compared exactly.
    StepSeconds(0.5f);
    for (MeshRenderer* r : {mesh, second}) EXPECT_EQ(r->material().color(), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->color(), Color(0.2f, 0.6f, 0.2f, 1)) << "the shared material is untouched";
    StepSeconds(0.52f);
    for (MeshRenderer* r : {mesh, second}) EXPECT_EQ(r->material().color(), Color(0.2f, 0.6f, 0.2f, 1));
}

// --- Visibility, break, death, reset --------------------------------------------------

TEST_F(BaseDestructiblePropsTest, AHiddenPropIsSwitchedByTheStealthAVisibleOneNever) {
    // A prop that starts with isVisible false has an inactive object after its first frame, and
    // from then on the active flag follows the calls. The second prop shows that a visible one
    // ignores the same call.
    RecordingProps& hidden = Prop([](RecordingProps& p) { p.isVisible = false; });
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    hidden.SetVisibleForPlayer(true);
    EXPECT_TRUE(hidden.gameObject().activeSelf());
    EXPECT_TRUE(hidden.IsVisibleForPlayer());
    hidden.SetVisibleForPlayer(false);
    EXPECT_FALSE(hidden.gameObject().activeSelf());

    RecordingProps& shown = Prop();
    shown.SetVisibleForPlayer(false);
    EXPECT_TRUE(shown.gameObject().activeSelf());
    EXPECT_TRUE(shown.IsVisibleForPlayer());
}

TEST_F(BaseDestructiblePropsTest, TheBreakPlaysReportsDestructsThenHandsOnFreshNearbyLists) {
    // Three logs are mirrored into this one, with prefixes, because the order between the sound,
    // the quest report and the prop's own hooks could not be read from separate logs.
    CallLog order;
    sound->log.MirrorTo(order, "sound.");
    quests->log.MirrorTo(order, "quests.");
    RecordingProps& prop = Prop([&](RecordingProps& p) {
        p.hitSoundType = SoundType::CoinDing;
        p.enemyCheckRadius = 3;
        p.log.MirrorTo(order, "");
    });
    // One bot with three colliders inside the sphere, one outside it.
    TestBot& near = Bot("Near", Vector3(1, 0, 5));
    near.gameObject().AddComponent<BoxCollider>();
    near.gameObject().AddComponent<BoxCollider>();
    Bot("Far", Vector3(10, 0, 5));
    // The damage equals the health exactly, so reaching 0 is enough to break the prop. Near stands
    // 1 metre away, inside the radius of 3, and Far 10 metres away.
    prop.GetDamage(10, MagicSchool::None, false);
    EXPECT_TRUE(prop.IsActivated());
    EXPECT_EQ(order.calls, (std::vector<std::string>{"sound.PlayClip(CoinDing, Effects)",
                                                     "quests.OnEnvironmentDestroyed(Lamp)", "Destruct()",
                                                     "TryHitBot(1)", "TryHitExplodables(0)", "TryHitVehicles(0)"}));
    // Near is listed once although several of its colliders lie in the sphere, and the list can
    // still be read after the break has ended.
    ASSERT_EQ(prop.BotsNearBy().size(), 1u);
    EXPECT_EQ(prop.BotsNearBy()[0], &near);
    prop.GetDamage(10, MagicSchool::None, false);
    EXPECT_EQ(order.calls.size(), 6u) << "a broken prop takes no more damage";
}

TEST_F(BaseDestructiblePropsTest, TheNearbyQueryConsidersAtMost64Colliders) {
    RecordingProps& prop = Prop([](RecordingProps& p) { p.enemyCheckRadius = 4; });
    // The last bot stands 69 times 0.04, or 2.76 metres away, well inside the radius of 4. All 70
    // are therefore in reach, and the 64 can come from the limit alone.
    for (int i = 0; i < 70; ++i) Bot("Bot " + std::to_string(i), Vector3(0.04f * static_cast<float>(i), 0, 5));
    prop.GetDamage(10, MagicSchool::None, false);
    EXPECT_EQ(prop.BotsNearBy().size(), 64u);
}

TEST_F(BaseDestructiblePropsTest, DieClearsDebuffsReportsDropsTwoMetresUpAndShowsTheEffect) {
    DropInfo table;
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire);
    GameObject* effect = nullptr;
    RecordingProps& prop = Prop([&](RecordingProps& p) {
        // When set, propsType is what the quests hear; without it they hear the object's name, as
        // with "Lamp" in the break test.
        p.propsType = std::string("Hydrant");
        p.dropInfo = Ref<DropInfo>(&table);
        effect = &GameObject::Create("Poof", &p.transform());
        effect->SetActive(false);
        p.deathEffect = Ref<GameObject>(effect);
    });
    prop.ApplyDebuff(&burn);
    // Die is called directly on an unbroken prop, so the quest report and the loot checked below
    // come from this step and not from a break.
    prop.Die();
    EXPECT_TRUE(prop.GetDebuffs().empty());
    EXPECT_EQ(quests->log.Named("OnEnvironmentDestroyed"), (std::vector<std::string>{"OnEnvironmentDestroyed(Hydrant)"}));
    EXPECT_EQ(drops->log.calls, (std::vector<std::string>{"SpawnLootOnPoint(obj, 0, 2, 5, 0)"}));
    EXPECT_TRUE(effect->activeSelf());
    // The effect is switched on and taken out from under the prop, so it no longer depends on the
    // prop's object. It must keep its world position when it loses its parent.
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_EQ(effect->transform().position(), Vector3(0, 0, 5));
}

TEST_F(BaseDestructiblePropsTest, ResetPlacesThePropAtItsSpotWholeAndClean) {
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire);
    RecordingProps& prop = Prop([](RecordingProps& p) { p.enemyCheckRadius = 3; });
    Bot("Near", Vector3(1, 0, 5));
    prop.ApplyDebuff(&burn);
    // The prop is debuffed and then broken beside a bot, so that health, the activated flag, the
    // debuffs, the nearby list and the bar all hold something for the reset to undo.
    prop.GetDamage(10, MagicSchool::None, false);
    ASSERT_TRUE(prop.IsActivated());
    GameObject& spot = GameObject::Create("Spot");
    spot.transform().SetPositionAndRotation(Vector3(4, 0, 4), Quaternion::Euler(0, 90, 0));
    PresetDestructibleProps preset;
    preset.spawnPosition = Ref<Transform>(&spot.transform());
    prop.ResetProps(nullptr, preset);
    EXPECT_EQ(prop.transform().position(), Vector3(4, 0, 4));
    EXPECT_FLOAT_EQ(prop.Health(), 10.0f);
    EXPECT_FALSE(prop.IsActivated());
    EXPECT_TRUE(prop.GetDebuffs().empty());
    EXPECT_TRUE(prop.BotsNearBy().empty());
    EXPECT_FALSE(BarShown());
    // The prop remembers the preset it was reset with, so its spawn position can be asked for
    // later.
    ASSERT_NE(prop.GetPresetDestructibleProps(), nullptr);
    EXPECT_EQ(prop.GetPresetDestructibleProps()->spawnPosition, &spot.transform());
}

TEST_F(BaseDestructiblePropsTest, ThePropIsAHittableFromItsStartUntilItIsDestroyed) {
    RecordingProps& prop = Prop();
    EXPECT_EQ(enemies->hittables.size(), 1u);
    // The list holds IHittable pointers, and the base part of an object may have another address
    // than the object itself, so the prop is cast before the comparison.
    EXPECT_EQ(enemies->hittables[0], static_cast<IHittable*>(&prop));
    Destroy(&prop.gameObject());
    // Destruction is carried out in the step, and the prop must leave the list with it, or the
    // enemies manager would keep a dangling pointer.
    Step();
    EXPECT_TRUE(enemies->hittables.empty());
}

// --- Debuffs --------------------------------------------------------------------------

class PropDebuffsTest : public BaseDestructiblePropsTest {
protected:
    // Fire shows a child object and recolours the body; Frost an ice block instance.
    RecordingProps& DebuffProp(const std::function<void(RecordingProps&)>& configure = {}) {
        // The two visuals cover both ways of showing a debuff: Fire switches on an object that
        // already belongs to the prop, while Frost is marked as a prefab and gets an instance of
        // its own.
        return Prop([&](RecordingProps& p) {
            GameObject& flames = GameObject::Create("Flames", &p.transform());
            flames.SetActive(false);
            fire = &flames;
            burnt = Material::Create("Lit");
            // This is the material the body returns to when a debuff that recoloured it ends, so
            // it is taken before any debuff is applied.
            p.defaultMaterial = mesh->sharedMaterial();
            DebuffVisual burning;
            burning.debuffSchool = MagicSchool::Fire;
            burning.visual = ObjectOrPrefab(&flames);
            burning.bodyMaterial = burnt;
            p.debuffVisuals.push_back(burning);

            // The template lives under an inactive holder, so the original ice block is not active
            // in the scene itself.
            GameObject& holder = GameObject::Create("Templates");
            holder.SetActive(false);
            GameObject& ice = GameObject::Create("Ice", &holder.transform());
            ice.AddComponent<IceCube>();
            DebuffVisual frozen;
            frozen.debuffSchool = MagicSchool::Frost;
            frozen.visual = ObjectOrPrefab(&ice);
            frozen.isPrefab = true;
            p.debuffVisuals.push_back(frozen);
            if (configure) configure(p);
        });
    }

    // Lists the schools in the order the prop holds its debuffs. The tests compare that order, so
    // it matters which one was applied first.
    std::vector<MagicSchool> Schools(const RecordingProps& prop) const {
        std::vector<MagicSchool> out;
        for (const Ref<DebuffInfo>& d : prop.GetDebuffs()) out.push_back(d->debuffSchool);
        return out;
    }

    GameObject* fire = nullptr;
    std::shared_ptr<Material> burnt;
};

TEST_F(PropDebuffsTest, AConflictingDebuffRemovesTheActiveOneAndARepeatOnlyRestoresTheDuration) {
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire, 2.0f);
    DebuffInfo& freeze = MakeDebuff("Freeze", MagicSchool::Frost, 2.0f);
    DebuffInfo& shock = MakeDebuff("Shock", MagicSchool::Electricity, 2.0f);
    RecordingProps& prop = DebuffProp();
    // Fire and Electricity do not conflict and stay side by side. The shock has no visual in the
    // table, so the flames and the burnt material come from the first debuff.
    prop.ApplyDebuff(&burn);
    prop.ApplyDebuff(&shock);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_EQ(mesh->sharedMaterial(), burnt);

    prop.ApplyDebuff(&freeze);  // Frost conflicts with Fire
    // The burn is taken out and the freeze goes to the end of the list, behind the shock that was
    // already there. Ending the burn also undoes its child object and its body material.
    EXPECT_EQ(Schools(prop), (std::vector<MagicSchool>{MagicSchool::Electricity, MagicSchool::Frost}));
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_EQ(mesh->sharedMaterial(), prop.defaultMaterial);
    GameObject* ice = prop.Debuffs().InstanceOf(&freeze);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->transform().parent(), &prop.transform());

    StepSeconds(1.5f);
    // The repeat at 1.5 seconds gives the freeze a new 2 seconds, up to 3.5. The check comes at
    // 3.0: the shock from the start ended at 2.0, and an unrenewed freeze would have ended there
    // too.
    prop.ApplyDebuff(&freeze);
    EXPECT_EQ(prop.Debuffs().InstanceOf(&freeze), ice) << "no second visual";
    StepSeconds(1.5f);
    EXPECT_EQ(Schools(prop), (std::vector<MagicSchool>{MagicSchool::Frost})) << "shock ran out, freeze was renewed";
}

TEST_F(PropDebuffsTest, AnIceVisualIsDetachedAndShatteredWhenItsDebuffEnds) {
    DebuffInfo& freeze = MakeDebuff("Freeze", MagicSchool::Frost, 0.5f);
    RecordingProps& prop = DebuffProp();
    prop.ApplyDebuff(&freeze);
    GameObject* ice = prop.Debuffs().InstanceOf(&freeze);
    ASSERT_NE(ice, nullptr);
    StepSeconds(0.6f);
    EXPECT_TRUE(prop.GetDebuffs().empty());
    // The ice block must outlive its debuff, so this is asserted before it is used. It is taken
    // off the prop and left to shatter on its own.
    ASSERT_FALSE(ice->isDestroyPending());
    EXPECT_EQ(ice->transform().parent(), nullptr);
    EXPECT_TRUE(ice->GetComponent<IceCube>()->IsShattered());
}

TEST_F(PropDebuffsTest, DebuffsAreGatedByLevelWithoutAPeriodicExemptionAndResistedSilently) {
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire);
    DebuffInfo& poison = MakeDebuff("Poison", MagicSchool::Poison);
    game->magicLevels[MagicSchool::Fire] = 1;
    RecordingProps& prop = DebuffProp([](RecordingProps& p) {
        p.entityLevel = 2;
        p.debuffResists = {MagicSchool::Poison};
    });
    // The resisted poison comes first, while no text has been shown yet, so an empty list proves
    // that resisting is silent. The burn then fails the level gate, 1 against 2, and does show a
    // text.
    prop.ApplyDebuff(&poison);
    EXPECT_TRUE(StatusTexts().empty());
    prop.ApplyDebuff(&burn);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"FIRE Lvl 2 required"}));
    EXPECT_TRUE(prop.GetDebuffs().empty());
}

TEST_F(PropDebuffsTest, TicksAddTheHerosDamageBonusAndAKillEndsTheFramesProcessing) {
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire, 10.0f);
    burn.damagePerSecond = 60.0f;
    DebuffInfo& shock = MakeDebuff("Shock", MagicSchool::Electricity, 0.09f);
    game->magicDamageBonuses[MagicSchool::Fire] = 1.0f;  // doubled: 120 per second
    RecordingProps& prop = DebuffProp();
    // The order matters: the burn is processed before the shock, so its killing tick comes ahead
    // of the shock's expiry within the same frame.
    prop.ApplyDebuff(&burn);
    prop.ApplyDebuff(&shock);
    // A frame is 0.02 seconds, so each tick takes 120 times 0.02, or 2.4. Four ticks take 9.6 and
    // leave 0.4, and the fifth breaks the prop. The shock lasts 0.09 seconds, more than four
    // frames (0.08) and less than five (0.10), so it would expire in the very frame of the kill.
    Step(4);
    EXPECT_NEAR(prop.Health(), 0.4f, 1e-3f);
    Step();
    EXPECT_TRUE(prop.IsActivated()) << "broken by the tick";
    StepSeconds(1.0f);
    EXPECT_EQ(Schools(prop), (std::vector<MagicSchool>{MagicSchool::Fire, MagicSchool::Electricity}))
        << "processing ends at the damaging debuff, so the expired shock stays listed";
    // A full second of frames after the break must not report the prop again, even though the burn
    // is still listed and has time left.
    EXPECT_EQ(quests->events["OnEnvironmentDestroyed"], 1);
}

}  // namespace
}  // namespace sky::test
