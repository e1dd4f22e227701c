// The reference telekinetic object: its debuff table and visuals, the wear
// of its resistance under the spell with bar and recovery, the level-gated
// grab on a spring joint, throws, respawn at a distance and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/World.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
#include "framework/Rotator.h"
#include "hero/IceCube.h"
#include "tests/hero/CombatTestSupport.h"
#include "world/FloatingItem.h"

namespace sky::test {
namespace {

// Wears its targets each frame, as the telekinesis trigger does.
class TelekinesisBeam : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TelekinesisBeam>& t) { t.Base<MonoBehaviour>(); }
    // Refs, not raw pointers, so Update can test a target that has gone. Tests empty this list to
    // stop the spell while the beam object lives on.
    std::vector<Ref<ITelekinetic>> targets;

protected:
    // Makes one wear call for each entry per frame, so a target listed twice, or held by two
    // beams, would wear twice as fast. Empty refs are skipped.
    void Update() override {
        for (const Ref<ITelekinetic>& t : targets)
            if (t) t->UpdateTelekinesisResistance();
    }
};

// The resistance bar, recording what it is sent.
class RecordingResistCanvas : public TelekinesisResistCanvas {
public:
    static void Describe(TypeBuilder<RecordingResistCanvas>& t) { t.Base<TelekinesisResistCanvas>(); }
    // Holds the calls in order as readable text, such as "SetActive(true)", so a test can compare
    // a whole sequence or check that nothing was sent.
    CallLog log;
    // Logs first, then forwards to the real bar. The object therefore still switches on and off,
    // and tests can check both the call and its effect.
    void SetActive(bool active) override {
        log.Add("SetActive", active);
        TelekinesisResistCanvas::SetActive(active);
    }
    // The two arguments are logged as they arrive. The base then works out the value that tests
    // read back from the bar.
    void SetTelekinesisResistValues(float current, float maximum) override {
        log.Add("Values", current, maximum);
        TelekinesisResistCanvas::SetTelekinesisResistValues(current, maximum);
    }
};

// Keeps both order and duplicates, so comparing the result also checks the order of the debuff
// table. Two Frost assets give Frost twice. Entries must not be null, since each one is
// dereferenced.
std::vector<MagicSchool> Schools(const std::vector<Ref<DebuffInfo>>& debuffs) {
    std::vector<MagicSchool> out;
    for (const Ref<DebuffInfo>& d : debuffs) out.push_back(d->debuffSchool);
    return out;
}

// Tests here build a crate with MakeCrate, whose optional callback sets the crate's fields, then
// advance time by frames of 0.02 s: 125 steps make 2.5 s. The hero, game, UI and enemy doubles
// come from the base fixture, so changing one of them alters the wear rates, levels and texts
// checked below.
class SimpleTelekineticObjectTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The two test components get names of their own and are registered before Boot, ahead of
        // the first AddComponent that uses them.
        TypeRegistry::Global().Register<TelekinesisBeam>("Test.TelekinesisBeam");
        TypeRegistry::Global().Register<RecordingResistCanvas>("Test.RecordingResistCanvas");
        Boot();
    }

    // Returns the beam so that the caller can clear or refill its targets later. A second call
    // adds a second beam and does not retarget the first.
    TelekinesisBeam& Beam(ITelekinetic& target) {
        TelekinesisBeam& beam = GameObject::Create("Beam").AddComponent<TelekinesisBeam>();
        beam.targets.emplace_back(&target);
        return beam;
    }

    RecordingResistCanvas& Bar() {
        GameObject& go = GameObject::Create("Bar");
        RecordingResistCanvas& bar = go.AddComponent<RecordingResistCanvas>();
        // Switched off through the GameObject, not through the bar's own SetActive, so this set-up
        // call stays out of the log. Tests that expect an empty log or exactly one SetActive
        // depend on that.
        go.SetActive(false);
        return bar;
    }

    // A kinematic drag body, as the telekinesis rig carries.
    Rigidbody& DragBody(const Vector3& at) {
        GameObject& go = GameObject::Create("DragBody");
        go.transform().SetPosition(at);
        Rigidbody& body = go.AddComponent<Rigidbody>();
        // A kinematic body is not moved by the joint or by gravity, so the drag point stays where
        // it was put and the crate does the moving.
        body.SetIsKinematic(true);
        return body;
    }

    // A visual holder: a scene object switched on and off, and an ice block
    // template (an active object under an inactive holder) to instantiate.
    void AddVisuals(SimpleTelekineticObject& crate) {
        // The in-place kind of visual: isPrefab keeps its default, so the table switches this very
        // object instead of copying it. It starts inactive so that a later activeSelf of true can
        // only come from the debuff.
        GameObject& fire = GameObject::Create("FireVisual", &crate.transform());
        fire.SetActive(false);
        fireVisual = &fire;
        DebuffVisual burn;
        burn.debuffSchool = MagicSchool::Fire;
        burn.visual = ObjectOrPrefab(&fire);
        crate.debuffVisuals.push_back(burn);

        GameObject& holder = GameObject::Create("Templates");
        // The inactive holder keeps the templates out of the live scene while their own active
        // flag stays true. A copy parented to the crate is thus active at once, with no extra
        // SetActive.
        holder.SetActive(false);
        GameObject& ice = GameObject::Create("IceVisual", &holder.transform());
        ice.AddComponent<IceCube>();
        DebuffVisual freeze;
        freeze.debuffSchool = MagicSchool::Frost;
        freeze.visual = ObjectOrPrefab(&ice);
        freeze.isPrefab = true;
        freeze.offset = Vector3(0, 1, 0);
        // Added to the scale of the instance, not multiplied: a scale of 1 becomes 1.5 on each
        // axis, as the fire and frost test checks.
        freeze.scaleModifier = Vector3(0.5f, 0.5f, 0.5f);
        crate.debuffVisuals.push_back(freeze);

        // A template without an IceCube, offset or scale change. It covers the plain ending, where
        // the instance is destroyed instead of being shattered.
        DebuffVisual cloud;
        cloud.debuffSchool = MagicSchool::Poison;
        cloud.visual = ObjectOrPrefab(&GameObject::Create("CloudVisual", &holder.transform()));
        cloud.isPrefab = true;
        crate.debuffVisuals.push_back(cloud);
    }

    // Null until AddVisuals runs, and it points at the fire object of the latest crate given to
    // it. The object is a child of that crate and dies with it, so don't read this after the crate
    // is destroyed.
    GameObject* fireVisual = nullptr;
};

// --- Debuffs -----------------------------------------------------------------

TEST_F(SimpleTelekineticObjectTest, ConflictingDebuffsGoEitherWayInTableOrder) {
    struct Case {
        std::vector<MagicSchool> active;
        MagicSchool applied;
        std::vector<MagicSchool> remaining;
    };
    using S = MagicSchool;
    // Each case gives the debuffs already on the crate, the one applied, and what is left in
    // order. The new debuff goes to the end: with Electricity, Fire and Earth active, Poison
    // removes Fire from the middle, the other two keep their order, and Poison follows them. The
    // pairs work in both directions, so Fire goes when Frost is applied even if only one side
    // lists the other.
    const std::vector<Case> cases = {
        {{S::Fire}, S::Frost, {S::Frost}},
        {{S::Fire}, S::Water, {S::Water}},  // Water has no entry of its own
        {{S::Frost}, S::Ironman, {S::Ironman}},
        {{S::Ironman, S::Electricity}, S::Poison, {S::Electricity, S::Poison}},
        {{S::Frost}, S::Frost, {S::Frost, S::Frost}},  // another asset of the school
        {{S::Poison, S::Electricity}, S::Water, {S::Poison, S::Electricity, S::Water}},
        {{S::Electricity, S::Fire, S::Earth}, S::Poison, {S::Electricity, S::Earth, S::Poison}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new crate for each case, so debuffs left by one case can't conflict with those of the
        // next.
        SimpleTelekineticObject& crate = MakeCrate();
        for (S school : cases[i].active) crate.ApplyDebuff(&MakeDebuff("active", school));
        std::vector<Ref<DebuffInfo>> found;
        // Asked before the debuff is applied, because applying it removes the very entries this
        // query reports. The check below ties the return value to the list: true exactly when
        // something was found.
        const bool conflicts = crate.HasConflictingDebuffs(cases[i].applied, found);
        EXPECT_EQ(conflicts, !found.empty()) << "case " << i;
        crate.ApplyDebuff(&MakeDebuff("applied", cases[i].applied));
        EXPECT_EQ(Schools(crate.GetDebuffs()), cases[i].remaining) << "case " << i;
    }
}

TEST_F(SimpleTelekineticObjectTest, ReapplyingResetsTheTimeAndExpiredEntriesGoAfterThePass) {
    SimpleTelekineticObject& crate = MakeCrate();
    AddVisuals(crate);
    DebuffInfo& frost = MakeDebuff("Freeze", MagicSchool::Frost, 1.0f);
    DebuffInfo& frostToo = MakeDebuff("DeepFreeze", MagicSchool::Frost, 1.0f);
    // School None has no visual in the table. It also shares its run-out time with DeepFreeze, so
    // two neighbouring entries expire in one pass, which would expose a loop that skips an entry
    // after erasing one.
    DebuffInfo& plain = MakeDebuff("Plain", MagicSchool::None, 1.0f);
    crate.ApplyDebuff(&frost);
    crate.ApplyDebuff(&frostToo);
    crate.ApplyDebuff(&plain);
    Ref<DebuffInfo> first;
    // With two Frost assets active, the lookup by school gives the one applied first.
    ASSERT_TRUE(crate.HasDebuff(MagicSchool::Frost, first));
    EXPECT_EQ(first, &frost);
    GameObject* ice = crate.Debuffs().InstanceOf(&frost);
    ASSERT_NE(ice, nullptr);
    EXPECT_NE(crate.Debuffs().InstanceOf(&frostToo), nullptr);  // one instance per asset

    // All three have 0.4 s left here. Reapplying Freeze sets it back to 1 s, so at 1.2 s the other
    // two are gone and Freeze has 0.4 s left. At 1.8 s it has run out too.
    StepSeconds(0.6f);
    crate.ApplyDebuff(&frost);  // full time again, no second visual
    EXPECT_EQ(crate.GetDebuffs().size(), 3u);
    // The same pointer shows that the running visual was kept, not replaced by a second copy.
    EXPECT_EQ(crate.Debuffs().InstanceOf(&frost), ice);
    StepSeconds(0.6f);
    // The other two ran out in the same frame; both went.
    EXPECT_EQ(Schools(crate.GetDebuffs()), std::vector<MagicSchool>{MagicSchool::Frost});
    StepSeconds(0.6f);
    EXPECT_TRUE(crate.GetDebuffs().empty());
}

TEST_F(SimpleTelekineticObjectTest, FireThenFrostSwapsVisualsAndFrostEndsByShatteringItsIce) {
    SimpleTelekineticObject& crate = MakeCrate();
    AddVisuals(crate);
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire);
    // Half a second, so the 0.6 s step below is enough to end it by time and not by conflict.
    DebuffInfo& freeze = MakeDebuff("Freeze", MagicSchool::Frost, 0.5f);
    crate.ApplyDebuff(&burn);
    EXPECT_TRUE(fireVisual->activeSelf());

    crate.ApplyDebuff(&freeze);
    EXPECT_FALSE(fireVisual->activeSelf());
    EXPECT_EQ(Schools(crate.GetDebuffs()), std::vector<MagicSchool>{MagicSchool::Frost});
    GameObject* ice = crate.Debuffs().InstanceOf(&freeze);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->transform().parent(), &crate.transform());
    EXPECT_EQ(ice->transform().position(), crate.transform().position() + Vector3(0, 1, 0));
    EXPECT_EQ(ice->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_TRUE(ice->activeInHierarchy());

    // Taken before the debuff ends, because the table forgets the instance then. A Ref also turns
    // empty once its object is destroyed, which is how the next check tells a detached block from
    // a destroyed one.
    const Ref<GameObject> iceRef(ice);
    StepSeconds(0.6f);
    ASSERT_TRUE(iceRef);  // detached and shattered, not destroyed
    EXPECT_EQ(iceRef->transform().parent(), nullptr);
    EXPECT_TRUE(iceRef->GetComponent<IceCube>()->IsShattered());
    EXPECT_EQ(crate.Debuffs().InstanceOf(&freeze), nullptr);

    // Any other instance is destroyed when its debuff goes.
    DebuffInfo& poison = MakeDebuff("Poison", MagicSchool::Poison);
    crate.ApplyDebuff(&poison);
    const Ref<GameObject> cloud(crate.Debuffs().InstanceOf(&poison));
    ASSERT_TRUE(cloud);
    // Fire pushes out Poison by conflict, so this ending comes from the apply call and not from
    // the timer. The step after it gives the destruction a frame to take effect before the Ref is
    // read.
    crate.ApplyDebuff(&burn);
    Step();
    EXPECT_FALSE(cloud);
    EXPECT_TRUE(fireVisual->activeSelf());
}

TEST_F(SimpleTelekineticObjectTest, ResistedDebuffsAreIgnoredAndVisualsDestroyedMeanwhileAreSkipped) {
    // The resistance is set for Fire alone, so the Frost debuff further down still takes hold on
    // the same crate.
    SimpleTelekineticObject& crate = MakeCrate([](SimpleTelekineticObject& c) { c.debuffResists = {MagicSchool::Fire}; });
    AddVisuals(crate);
    crate.ApplyDebuff(&MakeDebuff("Burn", MagicSchool::Fire));
    EXPECT_TRUE(crate.GetDebuffs().empty());
    EXPECT_FALSE(fireVisual->activeSelf());
    EXPECT_TRUE(crate.HasMagicResist(MagicSchool::Fire));

    DebuffInfo& freeze = MakeDebuff("Freeze", MagicSchool::Frost);
    crate.ApplyDebuff(&freeze);
    // Kills the instance behind the table's back while its debuff is still active. Clearing must
    // then skip the dead visual and still drop the entry.
    DestroyImmediate(crate.Debuffs().InstanceOf(&freeze));
    crate.ClearAllDebuffs();
    EXPECT_TRUE(crate.GetDebuffs().empty());
    crate.ApplyDebuff(&freeze);  // a fresh instance, not the dead one
    EXPECT_NE(crate.Debuffs().InstanceOf(&freeze), nullptr);
}

TEST_F(SimpleTelekineticObjectTest, ItRegistersOnceAndItsEndUnregistersAndClearsItsVisuals) {
    SimpleTelekineticObject& crate = MakeCrate();
    AddVisuals(crate);
    Step();
    EXPECT_EQ(enemies->hittables.size(), 1u);  // at creation's start and at initialisation: once
    // Fire and Electricity don't conflict, so the crate has two active debuffs when it is
    // destroyed.
    crate.ApplyDebuff(&MakeDebuff("Burn", MagicSchool::Fire));
    crate.ApplyDebuff(&MakeDebuff("Shock", MagicSchool::Electricity));
    Destroy(crate.gameObject());
    Step();
    EXPECT_TRUE(enemies->hittables.empty());
    // Exactly one call: the end of the object must not unregister it a second time.
    EXPECT_EQ(enemies->log.Count("UnregisterHittable"), 1);
}

// --- Resistance wear -------------------------------------------------------------

TEST_F(SimpleTelekineticObjectTest, LevelMultipliesTheResistanceButTheBarShowsAgainstTheBase) {
    TestPlayerController& hero = MakeHero(6.0f);
    (void)hero;
    // The upgrade adds to the hero's own 6. At 10 a second and 0.02 s a frame, each frame takes
    // 0.2 off the resistance.
    game->upgradeValues[PlayerUpgrade::TelekinesisMagic] = 4.0f;  // 10 a second in all
    RecordingResistCanvas& bar = Bar();
    SimpleTelekineticObject& crate = MakeCrate([&bar](SimpleTelekineticObject& c) {
        // The level multiplies the base: 3 x 10 = 30 to wear down, about 3 s under the beam. The
        // bar still measures against 10, so it has nothing to show until the last third.
        c.entityLevel = 3;
        c.telekinesisResistance = 10;
        c.telekinesisTimeRecover = 5;
        c.telekinesisResistCanvas = Ref<TelekinesisResistCanvas>(&bar);
    });
    Step();
    EXPECT_FLOAT_EQ(crate.Resistance().currentTelekinesisResistance, 30.0f);
    EXPECT_FALSE(crate.IsDraggable());
    Beam(crate);
    StepSeconds(1.5f);
    // 1.5 s at 10 a second takes 15 of the 30. The tolerance of 0.3 allows for one frame more or
    // less.
    EXPECT_NEAR(crate.Resistance().currentTelekinesisResistance, 15.0f, 0.3f);
    EXPECT_TRUE(bar.log.calls.empty());  // 15 left of a base of 10: hidden
    ASSERT_NE(crate.GetOutline(), nullptr);
    EXPECT_TRUE(crate.GetOutline()->activeSelf());

    // 2.5 s in all leaves about 5, which is below the base of 10, so the bar is now on and roughly
    // half full.
    StepSeconds(1.0f);
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_EQ(bar.log.Count("SetActive"), 1);  // sent on the change only
    // current / 10, as the crate saw it before this frame's wear (0.2 a frame)
    EXPECT_NEAR(bar.currentTelekinesisResistValue, (crate.Resistance().currentTelekinesisResistance + 0.2f) / 10.0f,
                1e-4f);
    EXPECT_FALSE(crate.IsDraggable());

    // 3.1 s in all is just past the 3 s needed. Reaching zero makes the crate draggable and puts
    // away both the outline and the bar.
    StepSeconds(0.6f);
    EXPECT_TRUE(crate.IsDraggable());
    EXPECT_FALSE(crate.GetOutline()->activeSelf());
    EXPECT_FALSE(bar.gameObject().activeSelf());
    EXPECT_EQ(bar.log.Named("SetActive"), (std::vector<std::string>{"SetActive(true)", "SetActive(false)"}));
}

TEST_F(SimpleTelekineticObjectTest, NoBaseResistanceMeansDraggableAtOnceWithoutWearOrBar) {
    MakeHero(10.0f);
    RecordingResistCanvas& bar = Bar();
    SimpleTelekineticObject& crate = MakeCrate([&bar](SimpleTelekineticObject& c) {
        c.telekinesisResistCanvas = Ref<TelekinesisResistCanvas>(&bar);
        c.telekinesisTimeRecover = 1;
    });
    Step();
    EXPECT_TRUE(crate.IsDraggable());
    Beam(crate);
    // Three times the recovery time, so neither the beam nor a recovery can give the crate a
    // resistance it doesn't have.
    StepSeconds(3.0f);
    EXPECT_TRUE(crate.IsDraggable());
    // Null and not merely inactive: the outline isn't created while there is nothing to wear down.
    EXPECT_EQ(crate.GetOutline(), nullptr);
    EXPECT_TRUE(bar.log.calls.empty());
}

TEST_F(SimpleTelekineticObjectTest, KickFinishesWearAndPartialWearIsForgottenAfterTheRecoveryTime) {
    MakeHero(10.0f);
    SimpleTelekineticObject& crate = MakeCrate([](SimpleTelekineticObject& c) {
        c.telekinesisResistance = 10;
        c.telekinesisTimeRecover = 2;
    });
    Step();
    TelekinesisBeam& beam = Beam(crate);
    // 0.6 s at 10 a second takes 6 of the 10 and leaves 4. The tolerance covers one frame of 0.2.
    StepSeconds(0.6f);
    EXPECT_NEAR(crate.Resistance().currentTelekinesisResistance, 4.0f, 0.25f);
    beam.targets.clear();
    // Just past the 2 s recovery time, counted from the last wear. The value returns to the full
    // 10.
    StepSeconds(2.1f);  // the spell stopped: back to full
    EXPECT_FLOAT_EQ(crate.Resistance().currentTelekinesisResistance, 10.0f);

    beam.targets.emplace_back(&crate);
    StepSeconds(0.6f);
    beam.targets.clear();
    // Takes 10 from the roughly 4 that are left, so the result is held at zero and doesn't go
    // negative. No frame passes before the checks, so recovery can't interfere.
    crate.ReduceTelekinesisResistance(10);
    EXPECT_TRUE(crate.IsDraggable());
    EXPECT_FLOAT_EQ(crate.Resistance().currentTelekinesisResistance, 0.0f);
}

// --- Grab, throw, respawn ------------------------------------------------------------

TEST_F(SimpleTelekineticObjectTest, GrabBelowTheLevelShowsTheRedTextOnceASecondAndNeverAttaches) {
    MakeHero(10.0f);
    SimpleTelekineticObject& crate = MakeCrate([](SimpleTelekineticObject& c) { c.entityLevel = 2; });
    Rigidbody& drag = DragBody(Vector3(0, 1, 1));
    Step();
    // The level gate is separate from the resistance: the crate can be dragged as far as wear
    // goes, yet the grab below is refused.
    ASSERT_TRUE(crate.IsDraggable());
    // Attempts on every frame for 2.5 s give texts at about 0, 1 and 2 s, hence three and not 125.
    for (int i = 0; i < 125; ++i) {  // 2.5 s of grab attempts
        crate.StartDragging(&drag);
        Step();
    }
    ASSERT_EQ(ui->statusTexts.size(), 3u);
    EXPECT_EQ(ui->statusTexts[0].text, "TELEKINESIS Lvl 2 required");
    EXPECT_EQ(ui->statusTexts[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(ui->statusTexts[0].point, crate.transform().position());
    EXPECT_EQ(crate.GetJoint(), nullptr);

    // Nothing but the level changes, and the same call now attaches at once without a step in
    // between.
    game->magicLevels[MagicSchool::Telekinesis] = 2;
    crate.StartDragging(&drag);
    EXPECT_NE(crate.GetJoint(), nullptr);
}

TEST_F(SimpleTelekineticObjectTest, GrabHangsTheObjectOnASpringJointOnce) {
    MakeHero(10.0f);
    auto outlineMaterial = std::make_shared<Material>("Outline");
    SimpleTelekineticObject& crate = MakeCrate([&](SimpleTelekineticObject& c) {
        c.telekinesisDraggingOutlineMaterial = outlineMaterial;
        // The outline needs a mesh to copy. Rotator and FloatingItem move the object by themselves
        // and would pull against the joint, so the grab has to switch them off.
        c.gameObject().AddComponent<MeshFilter>().SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        c.gameObject().AddComponent<Rotator>();
        c.gameObject().AddComponent<FloatingItem>();
    });
    // Set on purpose so the test can see the grab clear it. A kinematic body ignores the joint's
    // forces and would hang where it is.
    crate.GetComponent<Rigidbody>()->SetIsKinematic(true);
    Rigidbody& drag = DragBody(Vector3(0, 2, 3));
    // Moved off the origin so that the joint's anchor, checked below as (0, 0.25, 0), can be told
    // from a default of zero.
    drag.SetCenterOfMass(Vector3(0, 0.25f, 0));
    Step();
    crate.StartDragging(&drag);

    SpringJoint* joint = crate.GetJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), &drag);
    EXPECT_FLOAT_EQ(joint->spring(), 500.0f);
    EXPECT_FLOAT_EQ(joint->damper(), 100.0f);
    EXPECT_FLOAT_EQ(joint->minDistance(), 0.1f);
    EXPECT_FLOAT_EQ(joint->maxDistance(), 0.2f);
    // Must be off, or the joint would work out its connected anchor from where the bodies stand
    // and overwrite the zero set here.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->connectedAnchor(), Vector3::zero());
    EXPECT_EQ(joint->anchor(), Vector3(0, 0.25f, 0));
    const Rigidbody& body = *crate.GetComponent<Rigidbody>();
    EXPECT_EQ(body.collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FALSE(body.isKinematic());
    EXPECT_FALSE(crate.GetComponent<Rotator>()->enabled());
    EXPECT_FALSE(crate.GetComponent<FloatingItem>()->enabled());
    GameObject* outline = crate.GetOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->activeSelf());
    EXPECT_EQ(outline->transform().parent(), &crate.transform());
    EXPECT_EQ(outline->GetComponent<MeshRenderer>()->sharedMaterial(), outlineMaterial);
    EXPECT_EQ(outline->GetComponent<MeshFilter>()->sharedMesh(), crate.GetComponent<MeshFilter>()->sharedMesh());

    // A marker value: if the second grab on the same body set the joint up again, the spring would
    // be back at 500.
    joint->SetSpring(123);
    crate.StartDragging(&drag);  // already on that body: untouched
    EXPECT_EQ(crate.GetJoint(), joint);
    EXPECT_FLOAT_EQ(joint->spring(), 123.0f);
}

TEST_F(SimpleTelekineticObjectTest, ThrownObjectStaysCatchableForItsRecoveryTimeThenResistsAgain) {
    TestPlayerController& hero = MakeHero(20.0f);
    // Turned away from the default +z so that the push is shown to follow the hero's forward and
    // not a fixed axis.
    hero.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    SimpleTelekineticObject& crate = MakeCrate([](SimpleTelekineticObject& c) {
        c.telekinesisResistance = 10;
        c.telekinesisTimeRecover = 1;
        c.pushCoef = 2;
    });
    Rigidbody& drag = DragBody(Vector3(0, 0.5f, 3));
    Step();
    Beam(crate).targets.clear();
    // Wears the crate by direct calls, one per frame. At 20 a second the 10 points take about 0.5
    // s. The loop ends only if the hero's wear rate is above zero.
    while (!crate.IsDraggable()) {
        crate.UpdateTelekinesisResistance();
        Step();
    }
    crate.StartDragging(&drag);
    // Twice the recovery time, so a recovery that went on counting while the crate is held would
    // show here.
    StepSeconds(2.0f);  // held: no recovery
    EXPECT_TRUE(crate.IsDraggable());

    // The release comes before the push, so the spring isn't there to pull the crate back. The
    // step then lets the joint go and the velocity settle.
    crate.EndDragging();
    crate.PushFromPlayer(3, 0);
    Step();
    EXPECT_EQ(crate.GetJoint(), nullptr);
    EXPECT_GT(crate.GetComponent<Rigidbody>()->velocity().x, 5.0f);  // 3 x 2 along the hero's forward
    // About half a second since the throw, still inside the 1 s recovery time, so the zero
    // resistance holds and a new grab needs no wear.
    StepSeconds(0.5f);
    ASSERT_TRUE(crate.IsDraggable());
    crate.StartDragging(&drag);  // caught again without new wear
    EXPECT_NE(crate.GetJoint(), nullptr);
    crate.EndDragging();
    // 1.1 s after the last release passes the 1 s limit, and the full resistance returns in one
    // go.
    StepSeconds(1.1f);
    EXPECT_FALSE(crate.IsDraggable());
    EXPECT_FLOAT_EQ(crate.Resistance().currentTelekinesisResistance, 10.0f);
}

TEST_F(SimpleTelekineticObjectTest, LosingTheDragBodyReleasesTheObject) {
    MakeHero(10.0f);
    SimpleTelekineticObject& crate = MakeCrate();
    Rigidbody& drag = DragBody(Vector3(0, 2, 3));
    Step();
    crate.StartDragging(&drag);
    ASSERT_NE(crate.GetJoint(), nullptr);
    Destroy(drag.gameObject());
    // One frame for the destruction to take effect and one for the crate to react to it.
    Step(2);
    EXPECT_EQ(crate.GetJoint(), nullptr);
    // Losing the body ends in the same state as a normal release: the continuous collision mode
    // set by the grab is undone.
    EXPECT_EQ(crate.GetComponent<Rigidbody>()->collisionDetectionMode(), CollisionDetectionMode::Discrete);
}

TEST_F(SimpleTelekineticObjectTest, CarriedTooFarItJumpsBackToItsSpawnAtRest) {
    MakeHero(10.0f);
    SimpleTelekineticObject& crate = MakeCrate([](SimpleTelekineticObject& c) { c.respawnAtDistance = true; });
    Step();
    const Vector3 spawn = crate.transform().position();
    Rigidbody& body = *crate.GetComponent<Rigidbody>();
    // The limit lies between this distance and the 20.5 m used next. The velocity adds about 0.02
    // m in the step, so the crate stays under it.
    crate.transform().SetPosition(spawn + Vector3(19.5f, 0, 0));
    body.SetVelocity(Vector3(1, 0, 0));
    Step();
    EXPECT_NE(crate.transform().position(), spawn);  // 19.5 m: stays
    crate.transform().SetPosition(spawn + Vector3(20.5f, 0, 0));
    Step();
    // An exact match, because the crate is placed at its spawn and not moved toward it. Its
    // velocity must go too, or it would drift off again.
    EXPECT_EQ(crate.transform().position(), spawn);
    EXPECT_EQ(body.velocity(), Vector3::zero());
}

}  // namespace
}  // namespace sky::test
