// The barrel: its explosion (pushes, the nearest switch of its school,
// glass, the canvas, the removal without loot), the impact rule, the
// telekinesis resistance with its wear, kick and refill, the grab on its
// joint, pulls, and a barrel authored without a debuff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotCanvas.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/ParticleSystem.h"
#include "flow/DropInfo.h"
#include "hero/Glass.h"
#include "tests/world/WorldTestSupport.h"
#include "world/BarrelDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/ExplodableProps.h"

namespace sky::test {
namespace {

// Wears its target each frame, as the telekinesis trigger does.
class TelekinesisBeam : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TelekinesisBeam>& t) { t.Base<MonoBehaviour>(); }
    // Update skips the frame when this yields null, so a beam without a target does nothing.
    Ref<ITelekinetic> target;

protected:
    // Makes one wear call a frame for as long as the beam exists; tests end the spell by
    // destroying the beam's object.
    void Update() override {
        if (ITelekinetic* t = target.Get()) t->UpdateTelekinesisResistance();
    }
};

// Boots a world with a single Frost debuff and offers builders for barrels, switches and walls.
// Tests change a barrel through the `configure` callback and then drive it with direct calls and
// world steps.
class BarrelTest : public WorldTest {
protected:
    static constexpr int kWallLayer = 11;

    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::Global().Register<TelekinesisBeam>("Test.TelekinesisBeam");
        BootWorld();
        freeze = &MakeDebuff("Freeze", MagicSchool::Frost);
    }

    // A 10-health barrel at the origin with its effect, body, visual and canvas.
    BarrelDestructibleProps& Barrel(const std::function<void(BarrelDestructibleProps&)>& configure = {},
                                    const Vector3& at = Vector3::zero()) {
        BarrelDestructibleProps& barrel = Make<BarrelDestructibleProps>("Barrel", at, [&](BarrelDestructibleProps& b) {
            b.maxHealth = 10;
            // Bots, parts and switches placed within 3 of the barrel are in reach of the
            // explosion; the far guard at 8 is not.
            b.enemyCheckRadius = 3;
            b.enemyLayerMask = 1 << kEnemyLayer;
            // Masks hold one bit per layer number. Walls and glass are in this one, layer 0 is
            // not, which the impact test relies on.
            b.collisionMask = (1 << kWallLayer) | (1 << kGlassLayer);
            b.debuffInfo = Ref<DebuffInfo>(freeze);
            Rigidbody& body = b.gameObject().AddComponent<Rigidbody>();
            // Without gravity and drag the barrel stays where it was placed, and a velocity set by
            // a test lasts until a contact.
            body.SetUseGravity(false);
            body.SetDrag(0);
            GameObject& visual = GameObject::Create("Visual", &b.transform());
            visual.AddComponent<MeshFilter>().SetSharedMesh(sky::Mesh::Primitive(PrimitiveType::Cylinder));
            visual.AddComponent<MeshRenderer>();
            b.barrelVisual = Ref<GameObject>(&visual);
            GameObject& boom = GameObject::Create("Explosion", &b.transform());
            ParticleSystem& effect = boom.AddComponent<ParticleSystem>();
            // The explosion timer starts from this duration, so it also decides when the barrel is
            // removed.
            effect.duration = 2.0f;
            effect.playOnAwake = false;
            // Starts switched off so that a test can see the explosion switch it on.
            boom.SetActive(false);
            b.explosion = Ref<ParticleSystem>(&effect);
            GameObject& canvasObject = GameObject::Create("Canvas", &b.transform());
            BotCanvas& canvas = canvasObject.AddComponent<BotCanvas>();
            GameObject& resist = GameObject::Create("Resist", &canvasObject.transform());
            canvas.telekinesisResistCanvas = Ref<TelekinesisResistCanvas>(&resist.AddComponent<TelekinesisResistCanvas>());
            b.botCanvas = Ref<BotCanvas>(&canvas);
            // Runs last, so a test can override anything set above, for instance by clearing the
            // debuff.
            if (configure) configure(b);
        });
        Step();
        return barrel;
    }

    DamageActivator& FrostSwitch(const Vector3& at) {
        return Make<DamageActivator>("Frost switch", at, [](DamageActivator& s) {
            s.neededMagic = MagicSchool::Frost;
            // The charge counts up from 0 to this value. One explosion brings 200, enough to
            // activate the switch at once, and an untouched switch reads 0.
            s.durability = 150;
            s.title = "Frost gate";
        });
    }

    // A box of `layer` that does not move.
    GameObject& Wall(const Vector3& at, int layer = kWallLayer) {
        GameObject& go = GameObject::Create("Wall");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        return go;
    }

    DebuffInfo* freeze = nullptr;
};

// --- The explosion ---------------------------------------------------------------------

TEST_F(BarrelTest, AnExplosionPushesTheBotsChargesTheSwitchLoosensPartsAndShattersGlass) {
    // The barrel gets a drop table on purpose; without one, the check that no loot falls would
    // prove nothing.
    DropInfo table;
    BarrelDestructibleProps& barrel = Barrel([&](BarrelDestructibleProps& b) { b.dropInfo = Ref<DropInfo>(&table); });
    TestBot& a = Bot("Guard A", Vector3(2, 0, 0));
    TestBot& b = Bot("Guard B", Vector3(-2, 0, 0));
    TestBot& far = Bot("Far guard", Vector3(8, 0, 0));
    // The part sits on the enemy layer, where the barrel's search looks, and starts kinematic so
    // that its release can be seen.
    ExplodableProps& part = Make<ExplodableProps>("Wall part", Vector3(0, 0, 2), [](ExplodableProps& p) {
        p.gameObject().SetLayer(kEnemyLayer);
        p.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    });
    // Both switches need Frost and lie within the radius of 3, at 2.5 and 2.9, so distance alone
    // decides which one is charged.
    DamageActivator& nearSwitch = FrostSwitch(Vector3(0, 0, -2.5f));
    DamageActivator& farSwitch = FrostSwitch(Vector3(0, 0, -2.9f));
    Glass& pane = Make<Glass>("Pane", Vector3(0, 2, 0), [](Glass& g) {
        g.gameObject().SetLayer(kGlassLayer);
        // -1 sets every bit, so all layers are on the ignore list and the shattering is left to
        // the explosion.
        g.ignoreLayerMask = -1;
    });
    Step();

    // The damage equals the full health of 10, so a single hit sets off the explosion.
    barrel.GetDamage(10, MagicSchool::None, false);
    // Each bot near the barrel is pushed exactly once, from the barrel's position and with the
    // radius of 3. The closing "obj" stands for the debuff; it reads "null" for a barrel without
    // one.
    for (TestBot* bot : {&a, &b})
        EXPECT_EQ(bot->log.Named("Push"), (std::vector<std::string>{"Push(50, (0.00, 0.00, 0.00), 3, 100, 3, obj)"}));
    EXPECT_TRUE(far.log.Named("Push").empty());
    EXPECT_FALSE(part.Body()->isKinematic()) << "loosened";
    EXPECT_TRUE(nearSwitch.WasActivated()) << "200 of 150";
    EXPECT_FLOAT_EQ(farSwitch.CurrentDurability(), 0.0f) << "only the nearest";
    EXPECT_TRUE(pane.IsShattered());
    EXPECT_FALSE(barrel.botCanvas->gameObject().activeSelf());
    EXPECT_FALSE(barrel.barrelVisual->activeSelf());
    EXPECT_TRUE(barrel.explosion->gameObject().activeSelf());
    EXPECT_TRUE(barrel.explosion->isPlaying());
    EXPECT_TRUE(barrel.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(barrel.ExplosionTimer(), 2.0f);

    // The barrel is destroyed during this test, so later checks go through a handle that turns
    // false then; the plain reference must not be used after that.
    const Ref<BarrelDestructibleProps> handle(&barrel);
    auto listed = [&] {
        for (IEntity* e : entities->Entities())
            if (e == static_cast<IEntity*>(handle.Get())) return true;
        return false;
    };
    EXPECT_TRUE(listed()) << "a level entity until it is removed";
    // 1.9 s and then 2.1 s lie on either side of the 2 s effect.
    StepSeconds(1.9f);
    EXPECT_TRUE(handle);
    StepSeconds(0.2f);
    EXPECT_FALSE(handle) << "removed once the effect has played";
    EXPECT_TRUE(drops->log.calls.empty()) << "no loot";
    EXPECT_EQ(quests->log.Named("OnEnvironmentDestroyed"), (std::vector<std::string>{"OnEnvironmentDestroyed(Barrel)"}));
}

TEST_F(BarrelTest, ABarrelWithoutADebuffWarnsAndItsExplosionChargesNoSwitch) {
    // Capturing has to begin before the barrel is built, because the warning is logged by the time
    // Barrel returns.
    LogCapture log;
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) { b.debuffInfo = Ref<DebuffInfo>(); });
    EXPECT_TRUE(log.Contains("no debuffInfo"));
    TestBot& bot = Bot("Guard", Vector3(2, 0, 0));
    // At a distance of 2 this switch is closer than the one charged in the test above, so being
    // out of reach cannot explain its empty charge.
    DamageActivator& frost = FrostSwitch(Vector3(0, 0, -2));
    Step();
    barrel.GetDamage(10, MagicSchool::None, false);
    // The push itself does not depend on the debuff; only its last argument changes.
    EXPECT_EQ(bot.log.Named("Push"), (std::vector<std::string>{"Push(50, (0.00, 0.00, 0.00), 3, 100, 3, null)"}));
    EXPECT_FLOAT_EQ(frost.CurrentDurability(), 0.0f);
}

TEST_F(BarrelTest, TheCanvasShowsFromTheFirstHitWithTheHealthAndHidesAtTheExplosion) {
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) { b.entityLevel = 3; });
    BotCanvas& canvas = *barrel.botCanvas;
    EXPECT_FALSE(canvas.gameObject().activeSelf());
    // Fire is raised to the barrel's level of 3 because hits from a school below the barrel's
    // level are refused.
    game->magicLevels[MagicSchool::Fire] = 3;
    barrel.GetDamage(4, MagicSchool::Fire, false);
    EXPECT_TRUE(canvas.gameObject().activeSelf());
    // 4 of 10 health are gone, which leaves 0.6. The next hit takes the remaining 6 and sets off
    // the explosion.
    EXPECT_FLOAT_EQ(canvas.HealthFraction(), 0.6f);
    barrel.GetDamage(6, MagicSchool::Fire, false);
    EXPECT_FALSE(canvas.gameObject().activeSelf());
}

// --- Impact -----------------------------------------------------------------------------

TEST_F(BarrelTest, OnlyAnImpactStrictlyFasterThanTheThresholdOnTheMaskExplodes) {
    struct Case {
        float speed;
        int layer;
        bool explodes;
    };
    // The first two rows pin the threshold at 5 with 5 itself excluded. The last two use the same
    // speed, so the layer alone makes the difference.
    for (const Case& c : std::vector<Case>{{5.0f, kWallLayer, false}, {5.01f, kWallLayer, true},
                                           {8.0f, 0, false}, {8.0f, kGlassLayer, true}}) {
        BarrelDestructibleProps& barrel = Barrel();
        GameObject& wall = Wall(Vector3(0, 0, 1.2f), c.layer);
        barrel.GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, c.speed));
        // Even at 5 m/s the barrel would cover 1.5 m in this time, more than the 1.2 m to the
        // wall's centre, so the slowest row makes contact too.
        StepSeconds(0.3f);
        EXPECT_EQ(barrel.IsActivated(), c.explodes) << c.speed << " m/s on layer " << c.layer;
        // The next row builds its barrel and wall in the same places, so both must be gone first;
        // the step lets the removal take effect.
        Destroy(&barrel.gameObject());
        Destroy(&wall);
        Step();
    }
}

TEST_F(BarrelTest, TwoContactsInOneStepExplodeTheBarrelOnce) {
    BarrelDestructibleProps& barrel = Barrel();
    // The walls mirror each other about the barrel's path at the same depth, so it reaches both in
    // the same step.
    Wall(Vector3(0.6f, 0, 1.2f));
    Wall(Vector3(-0.6f, 0, 1.2f));
    barrel.GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 8));
    StepSeconds(0.3f);
    ASSERT_TRUE(barrel.IsActivated());
    // A second explosion would leave IsActivated true all the same, so the test counts the quest
    // event and the sound instead.
    EXPECT_EQ(quests->events["OnEnvironmentDestroyed"], 1);
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
}

// --- Telekinesis ------------------------------------------------------------------------

TEST_F(BarrelTest, ResistanceWearsDownUnderTheSpellAndRefillsAfterTheRecoveryTime) {
    MakeHero(5.0f, Vector3(0, 0, -5));
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) {
        b.entityLevel = 2;
        b.telekinesisResistance = 10;
        b.telekinesisTimeRecover = 3;
    });
    EXPECT_FLOAT_EQ(barrel.Resistance().currentTelekinesisResistance, 20.0f) << "10 per level";
    EXPECT_FALSE(barrel.IsDraggable());
    TelekinesisBeam& beam = GameObject::Create("Beam").AddComponent<TelekinesisBeam>();
    beam.target = Ref<ITelekinetic>(&barrel);
    StepSeconds(2.0f);
    // Two seconds at 5 points each leave 20 - 10 = 10. The tolerance of 0.11 is worth about 0.02 s
    // of wear.
    EXPECT_NEAR(barrel.Resistance().currentTelekinesisResistance, 10.0f, 0.11f);
    // At 10 the resistance is at the base, not below it; another half second brings it to about
    // 7.5, where the bar has to show.
    StepSeconds(0.5f);
    TelekinesisResistCanvas& bar = *barrel.botCanvas->GetTelekinesisResistCanvas();
    EXPECT_TRUE(barrel.botCanvas->gameObject().activeSelf()) << "the bar shows below the base of 10";
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_TRUE(barrel.GetOutline() && barrel.GetOutline()->activeSelf()) << "outlined while worn";
    // The total is now 2.0 + 0.5 + 1.4 = 3.9 s, which leaves about half a point. The next 0.2 s
    // wear that off.
    StepSeconds(1.4f);
    EXPECT_FALSE(barrel.IsDraggable()) << "3.9 s";
    StepSeconds(0.2f);
    EXPECT_TRUE(barrel.IsDraggable()) << "20 points at 5 a second: 4 s";
    EXPECT_FALSE(bar.gameObject().activeSelf());

    // Worn down, it stays draggable for its recovery time after the spell lets go.
    Destroy(&beam.gameObject());
    barrel.EndDragging();
    // The recovery time is 3 s: at 2.9 s the barrel can still be dragged, and at 3.1 s the
    // resistance is back to its full 20, which ends that.
    StepSeconds(2.9f);
    EXPECT_TRUE(barrel.IsDraggable());
    StepSeconds(0.2f);
    EXPECT_FALSE(barrel.IsDraggable());
    EXPECT_FLOAT_EQ(barrel.Resistance().currentTelekinesisResistance, 20.0f);
}

TEST_F(BarrelTest, APartlyWornResistanceRefillsAfterTheRecoveryTimeWithoutWear) {
    MakeHero(5.0f);
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) {
        b.entityLevel = 2;
        b.telekinesisResistance = 10;
        b.telekinesisTimeRecover = 3;
    });
    TelekinesisBeam& beam = GameObject::Create("Beam").AddComponent<TelekinesisBeam>();
    beam.target = Ref<ITelekinetic>(&barrel);
    // One second takes 5 of the 20 points, so the resistance never reaches 0 and the barrel does
    // not become draggable.
    StepSeconds(1.0f);
    Destroy(&beam.gameObject());
    Step();
    EXPECT_NEAR(barrel.Resistance().currentTelekinesisResistance, 15.0f, 0.11f);
    // Just past the 3 s recovery time with no wear in between, the resistance must be back at its
    // full 20 and not partway there.
    StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(barrel.Resistance().currentTelekinesisResistance, 20.0f);
    EXPECT_FALSE(barrel.IsDraggable());
}

TEST_F(BarrelTest, AKickWearsResistanceAndPushesAnUndraggableBarrelWhileTheLevelGateRefusesItsDamage) {
    TestPlayerController& hero = MakeHero(5.0f, Vector3(0, 0, -3));
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) {
        b.entityLevel = 2;
        b.telekinesisResistance = 10;
        b.telekinesisTimeRecover = 3;
        b.GetComponent<Rigidbody>()->SetMass(100);
    });
    (void)hero;
    ASSERT_FALSE(barrel.IsDraggable());
    // The kick takes its second argument, 2.5, off the resistance: 20 - 2.5 = 17.5. Its damage is
    // refused by the level gate, hence the status text and the unchanged health.
    barrel.KickFromPlayer(200.0f, 2.5f);
    EXPECT_FLOAT_EQ(barrel.Resistance().currentTelekinesisResistance, 17.5f);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"NONE Lvl 2 required"}));
    EXPECT_FLOAT_EQ(barrel.Health(), 10.0f);
    Step();
    // The velocity is read after a step and should be 200 / 100 = 2 m/s along z; the refused
    // damage does not hold back the push.
    EXPECT_NEAR(barrel.GetComponent<Rigidbody>()->velocity().z, 2.0f, 0.05f) << "200 along the hero's forward, mass 100";
}

TEST_F(BarrelTest, TheGrabHangsTheBarrelOnItsJointBehindTheTelekinesisLevel) {
    MakeHero(5.0f, Vector3(0, 0, -3));
    GameObject& dragObject = GameObject::Create("Drag");
    dragObject.transform().SetPosition(Vector3(0, 1, 0));
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    // A kinematic body is not moved by the joint, so the barrel is what gets drawn towards it.
    drag.SetIsKinematic(true);
    BarrelDestructibleProps& barrel = Barrel([](BarrelDestructibleProps& b) { b.entityLevel = 2; });
    barrel.UpdateTelekinesisResistance();  // no resistance: draggable for good
    ASSERT_TRUE(barrel.IsDraggable());
    // Remembered before the refused grabs so that a change of colour can be noticed afterwards.
    const Color before = barrel.barrelVisual->GetComponent<MeshRenderer>()->material().color();

    // Telekinesis is still below the barrel's level of 2. Two attempts in a row must leave no
    // joint and show one status text, not two.
    barrel.StartDragging(&drag);
    barrel.StartDragging(&drag);
    EXPECT_EQ(barrel.GetJoint(), nullptr);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"TELEKINESIS Lvl 2 required"}));
    EXPECT_EQ(ui->statusTexts[0].point, barrel.transform().position()) << "at the barrel itself";
    StepSeconds(0.5f);
    EXPECT_EQ(barrel.barrelVisual->GetComponent<MeshRenderer>()->material().color(), before) << "no flash";

    // Matching the barrel's level is enough; the hero's level need not exceed it.
    game->magicLevels[MagicSchool::Telekinesis] = 2;
    barrel.StartDragging(&drag);
    SpringJoint* joint = barrel.GetJoint();
    // Stops the test if the grab failed, since the lines below read through the pointer.
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), &drag);
    EXPECT_FLOAT_EQ(joint->spring(), 500.0f);
    EXPECT_FLOAT_EQ(joint->damper(), 100.0f);
    EXPECT_FLOAT_EQ(joint->minDistance(), 0.1f);
    EXPECT_FLOAT_EQ(joint->maxDistance(), 0.2f);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    ASSERT_NE(barrel.GetOutline(), nullptr);
    EXPECT_TRUE(barrel.GetOutline()->activeSelf());

    barrel.EndDragging();
    // The joint is looked up again after a frame has passed, once its removal has taken effect.
    Step();
    EXPECT_EQ(barrel.GetJoint(), nullptr);
    EXPECT_FALSE(barrel.GetOutline()->activeSelf());
    EXPECT_FLOAT_EQ(barrel.GetComponent<Rigidbody>()->angularDrag(), 1.0f);
}

TEST_F(BarrelTest, APullStopsTheBarrelAndDrawsItOnlyFromBeyondAMetre) {
    BarrelDestructibleProps& barrel = Barrel();
    Rigidbody& body = *barrel.GetComponent<Rigidbody>();
    // The target is 5 m away, far enough for a force, so the missing draggable state is the one
    // reason that nothing moves.
    barrel.Pull(10.0f, Vector3(0, 0, 5), false);
    EXPECT_TRUE(body.velocity().sqrMagnitude() < 1e-6f) << "not draggable yet: nothing";
    // This barrel was given no resistance, so one call makes it draggable.
    barrel.UpdateTelekinesisResistance();
    // The sideways speed is there to be cancelled: a pull first stops the barrel, even when the
    // target is too near for a force.
    body.SetVelocity(Vector3(3, 0, 0));
    barrel.Pull(10.0f, Vector3(0, 0, 0.9f), false);
    Step();
    // A squared length below 1e-6 means a speed under 0.001 m/s.
    EXPECT_TRUE(body.velocity().sqrMagnitude() < 1e-6f) << "stopped, no force within a metre";
    EXPECT_FLOAT_EQ(body.angularDrag(), 30.0f);
    // From 5 m the force does apply, and the barrel gains speed along z towards the target.
    barrel.Pull(10.0f, Vector3(0, 0, 5), false);
    Step();
    EXPECT_GT(body.velocity().z, 0.1f);
}

}  // namespace
}  // namespace sky::test
