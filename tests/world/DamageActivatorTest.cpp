// Magic switches: refusals, charging and overshoot, the activation steps in
// order, discharge and reset, power scaling without division by zero; the
// generator; cumulative triggers shared by switches.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "bots/BotCanvas.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/World.h"
#include "tests/world/WorldTestSupport.h"
#include "world/CumulativeTrigger.h"
#include "world/DamageActivator.h"
#include "world/GeneratorDamageActivator.h"

namespace sky::test {
namespace {

// A trigger that writes its count-ups and firings to a log.
class RecordingTrigger : public CumulativeTrigger {
public:
    // Names the base type for the registry entry that SetUp makes for this class.
    static void Describe(TypeBuilder<RecordingTrigger>& t) { t.Base<CumulativeTrigger>(); }
    CallLog log;
    // Logs before calling the base, because the base's count-up can lead straight into Activate();
    // logged afterwards, the two entries would come out reversed in the order test.
    void Increment() override {
        log.Add("Increment");
        CumulativeTrigger::Increment();
    }
    // Logged ahead of the base call too, so the entry stands before the quest report that firing
    // makes.
    void Activate() override {
        log.Add("Activate");
        CumulativeTrigger::Activate();
    }
};

// Fixture for switches that take Frost and fill at 10 points. Switch() and Trigger() build the
// objects; the recorded calls of the quest, enemy and UI doubles are what the tests compare.
class DamageActivatorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The type is registered before the world boots and before Trigger() makes one. SetUp runs
        // for each test, so the same name is registered repeatedly.
        TypeRegistry::Global().Register<RecordingTrigger>("Test.RecordingTrigger");
        BootWorld();
    }

    // T is either named by the caller or left at DamageActivator. std::type_identity_t keeps the
    // parameter out of template deduction; without it a lambda argument would not match
    // std::function<void(T&)> and the call would not compile.
    template <class T = DamageActivator>
    T& Switch(const std::type_identity_t<std::function<void(T&)>>& configure = {}) {
        T& s = Make<T>("Switch", Vector3(0, 0, 5), [&](T& a) {
            a.neededMagic = MagicSchool::Frost;
            a.durability = 10;
            a.title = "Frost gate";
            GameObject& canvasObject = GameObject::Create("Canvas", &a.transform());
            // Hidden at first, so a test that later finds the canvas active knows the switch
            // showed it.
            canvasObject.SetActive(false);
            a.activatorCanvas = Ref<BotCanvas>(&canvasObject.AddComponent<BotCanvas>());
            GameObject& glow = GameObject::Create("Glow", &a.transform());
            a.activationIndicator = Ref<GameObject>(&glow);
            // Runs after the defaults so a test can override them, as the generator test does with
            // its school. The check is needed because calling an empty std::function throws.
            if (configure) configure(a);
        });
        // Gives the new switch one frame before the test touches it.
        Step();
        return s;
    }

    // Builds a trigger that fires at `needed` counts. Its puzzle name differs from the switches'
    // title, so the two kinds of solved report can be told apart in the quest log.
    RecordingTrigger& Trigger(int needed) {
        RecordingTrigger& t = Make<RecordingTrigger>("Gate", Vector3(0, 0, 10), [needed](RecordingTrigger& c) {
            c.neededCount = needed;
            c.puzzleName = "Frost gate puzzle";
            GameObject& open = GameObject::Create("Open", &c.transform());
            // Starts inactive, so finding it active later proves that the trigger fired.
            open.SetActive(false);
            c.objToActivate = Ref<GameObject>(&open);
        }, false);
        return t;
    }
};

TEST_F(DamageActivatorTest, TheWrongSchoolOrLevelIsRefusedOnceASecondAndNeverForTicks) {
    // Level 1 against the level 2 the switch asks for: the right school alone is not enough.
    game->magicLevels[MagicSchool::Frost] = 1;
    DamageActivator& frost = Switch([](DamageActivator& a) { a.entityLevel = 2; });
    // One hit and the text it should raise, null for none. `afterSeconds` is waited before the hit
    // and counts from the previous row, not from the start.
    struct Hit {
        MagicSchool school;
        bool periodic;
        float afterSeconds;
        const char* text;
    };
    // The opening tick is silent with no earlier message to mute it, and does not mute the Fire
    // hit that follows at once. The hit 0.5 s later is muted; the Frost hit comes 1.1 s after the
    // message (0.5 + 0.6) and is answered again. The last tick waits another 1.1 s, so its silence
    // comes from being a tick, not from the one-second limit.
    for (const Hit& h : std::vector<Hit>{{MagicSchool::Fire, true, 0, nullptr},
                                         {MagicSchool::Fire, false, 0, "FROST spell required"},
                                         {MagicSchool::Fire, false, 0.5f, nullptr},
                                         {MagicSchool::Frost, false, 0.6f, "FROST Lvl 2 required"},
                                         {MagicSchool::Frost, true, 1.1f, nullptr}}) {
        StepSeconds(h.afterSeconds);
        // Each row must see only the text of its own hit.
        ui->statusTexts.clear();
        frost.GetDamage(5, h.school, h.periodic);
        EXPECT_EQ(StatusTexts(), h.text ? std::vector<std::string>{h.text} : std::vector<std::string>{})
            << EnumToString(h.school) << (h.periodic ? " tick" : " hit") << " after " << h.afterSeconds;
        if (h.text) {
            EXPECT_EQ(ui->statusTexts[0].point, frost.transform().position());
            EXPECT_EQ(ui->statusTexts[0].color, Color(1, 0, 0, 1));
        }
    }
    // None of the refused hits added charge.
    EXPECT_FLOAT_EQ(frost.CurrentDurability(), 0.0f);
    // Resistance goes by school alone: Frost is not resisted even though the hero's level is too
    // low for this switch.
    EXPECT_FALSE(frost.HasMagicResist(MagicSchool::Frost));
    EXPECT_TRUE(frost.HasMagicResist(MagicSchool::Fire));
}

TEST_F(DamageActivatorTest, TheHitThatReachesFullActivatesInOrderAndLaterHitsAreIgnored) {
    // The separate logs are mirrored into one, with a prefix for each source, since the order of
    // calls across objects cannot be read from logs kept apart.
    CallLog order;
    quests->log.MirrorTo(order, "quests.");
    enemies->log.MirrorTo(order, "enemies.");
    RecordingTrigger& trigger = Trigger(1);
    trigger.log.MirrorTo(order, "trigger.");
    GameObject& shown = GameObject::Create("Bridge");
    shown.SetActive(false);
    GameObject& hidden = GameObject::Create("Wall");
    GameObject& animated = GameObject::Create("Fan");
    Animator& fan = animated.AddComponent<Animator>();
    fan.SetEnabled(false);
    GameObject& loose = GameObject::Create("Crate");
    loose.AddComponent<BoxCollider>();
    Rigidbody& body = loose.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // Without gravity the speed after release comes from the impulse alone; a frame of falling
    // would otherwise mix into the value checked below.
    body.SetUseGravity(false);
    TimelineAsset timeline;
    PlayableDirector& director = GameObject::Create("Lift").AddComponent<PlayableDirector>();
    director.SetPlayableAsset(&timeline);
    MeshRenderer& panel = AddMesh(GameObject::Create("Panel").transform());
    auto lit = Material::Create("Unlit");

    DamageActivator& frost = Switch([&](DamageActivator& a) {
        a.objectsToActivate = {Ref<GameObject>(&shown)};
        a.objectsToDeactivate = {Ref<GameObject>(&hidden)};
        a.animatorsToActivate = {Ref<Animator>(&fan)};
        a.scriptsToActivate = {Ref<Behaviour>(&fan)};
        a.bodiesToActivate = {Ref<Rigidbody>(&body)};
        a.rbImpulse = Vector3(0, 5, 0);
        a.directorToPlay = Ref<PlayableDirector>(&director);
        a.renderersToChange = {Ref<MeshRenderer>(&panel)};
        a.newRenderersMaterial = lit;
        a.cumulativeTrigger = Ref<CumulativeTrigger>(&trigger);
    });
    // The glow was created active, so the switch itself has turned it off by now.
    EXPECT_FALSE(frost.activationIndicator->activeSelf());
    // Drops what was logged while the objects were set up, leaving only the calls the hits cause.
    order.Clear();
    // 4 of 10 is a charge of 0.4, and the first charge brings up the hidden canvas.
    frost.GetDamage(4, MagicSchool::Frost, false);
    EXPECT_TRUE(frost.activatorCanvas->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(frost.activatorCanvas->HealthFraction(), 0.4f);
    // A periodic tick of the right school charges like a hit: 8 of 10, still short of full.
    frost.GetDamage(4, MagicSchool::Frost, true);
    EXPECT_FALSE(frost.WasActivated());
    frost.GetDamage(7, MagicSchool::Frost, false);  // 15 of 10: overshoot still activates
    ASSERT_TRUE(frost.WasActivated());
    // The trigger comes first and needs a single count, so it fires inside the switch's activation
    // and reports its puzzle. Only then does the switch report its own title, and leaving the
    // enemies' list comes last.
    EXPECT_EQ(order.calls, (std::vector<std::string>{"trigger.Increment()", "trigger.Activate()",
                                                     "quests.OnPuzleSolved(Frost gate puzzle)",
                                                     "quests.OnPuzleSolved(Frost gate)",
                                                     "enemies.UnregisterDamageActivator(obj)"}));
    EXPECT_EQ(EventsNamed("environment_activation"),
              (std::vector<std::string>{"environment_activation(description:string=Frost gate)"}));
    EXPECT_FALSE(frost.activatorCanvas->gameObject().activeSelf());
    EXPECT_TRUE(frost.activationIndicator->activeSelf());
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(fan.enabled());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(director.isPlaying());
    EXPECT_EQ(panel.sharedMaterial(), lit);
    // The impulse shows in the velocity only after a physics step.
    Step();
    EXPECT_NEAR(body.velocity().y, 5.0f, 0.01f) << "released with the impulse";

    // The charge stays at 15 rather than 10 because the overshoot is kept and this switch does not
    // discharge. The Fire hit raises no text, so being full is decided before the school is.
    frost.GetDamage(7, MagicSchool::Frost, false);
    frost.GetDamage(7, MagicSchool::Fire, false);
    EXPECT_FLOAT_EQ(frost.CurrentDurability(), 15.0f) << "full: ignored";
    EXPECT_TRUE(StatusTexts().empty()) << "also the wrong school, once full";
    EXPECT_EQ(trigger.log.Count("Increment"), 1);
}

TEST_F(DamageActivatorTest, ASwitchThatDischargesResetsAtZeroAndCanActivateAgain) {
    // Needs 5 counts and gets 2 in this test, so it never fires and every solved report below is
    // the switch's own.
    RecordingTrigger& trigger = Trigger(5);
    GameObject& bridge = GameObject::Create("Bridge");
    bridge.SetActive(false);
    GameObject& loose = GameObject::Create("Crate");
    Rigidbody& body = loose.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    DamageActivator& frost = Switch([&](DamageActivator& a) {
        // A loss of 2 a second empties a full charge of 10 in 5 s.
        a.regenRate = 2;
        a.entityLevel = 3;
        a.objectsToActivate = {Ref<GameObject>(&bridge)};
        a.bodiesToActivate = {Ref<Rigidbody>(&body)};
        a.cumulativeTrigger = Ref<CumulativeTrigger>(&trigger);
    });
    // A magic level equal to the switch's level is enough.
    game->magicLevels[MagicSchool::Frost] = 3;
    frost.GetDamage(10, MagicSchool::Frost, false);
    ASSERT_TRUE(frost.WasActivated());
    // 10 - 2 * 2.5 = 5 left.
    StepSeconds(2.5f);
    EXPECT_NEAR(frost.CurrentDurability(), 5.0f, 0.05f);
    EXPECT_TRUE(frost.activatorCanvas->gameObject().activeSelf()) << "the falling charge shows";
    EXPECT_TRUE(bridge.activeSelf());
    // At 4.9 s about 0.2 of charge remains and the switch still counts as activated; the next 0.2
    // s carry it past zero.
    StepSeconds(2.4f);
    EXPECT_TRUE(frost.WasActivated());
    StepSeconds(0.2f);
    EXPECT_FALSE(frost.WasActivated()) << "reset 5 s after activation";
    EXPECT_FALSE(bridge.activeSelf());
    EXPECT_FALSE(frost.activationIndicator->activeSelf());
    EXPECT_FALSE(frost.activatorCanvas->gameObject().activeSelf());
    EXPECT_FALSE(body.isKinematic()) << "released bodies stay released";
    EXPECT_EQ(trigger.CurrentCount(), 1) << "the count stays";
    // Once when it was created and once at the reset, which puts back the entry that activation
    // removed.
    EXPECT_EQ(enemies->log.Count("RegisterDamageActivator"), 2) << "found by the searches again";
    ASSERT_EQ(enemies->damageActivators.size(), 1u);

    frost.GetDamage(10, MagicSchool::Frost, false);
    EXPECT_TRUE(frost.WasActivated());
    EXPECT_EQ(trigger.CurrentCount(), 2);
    // Each of the two activations reports the title again.
    EXPECT_EQ(quests->log.Count("OnPuzleSolved"), 2);
}

TEST_F(DamageActivatorTest, ScalingKeepsTheFractionAndNothingDividesByZero) {
    DamageActivator& frost = Switch();
    frost.GetDamage(5, MagicSchool::Frost, false);
    // 5 of 10 becomes 10 of 20: the full charge doubles and the half-filled state is kept.
    frost.ScalePower(2);
    EXPECT_FLOAT_EQ(frost.ScaledDurability(), 20.0f);
    EXPECT_FLOAT_EQ(frost.CurrentDurability(), 10.0f);
    DamageActivator& fixed = Switch([](DamageActivator& a) { a.scalePower = false; });
    fixed.ScalePower(2);
    EXPECT_FLOAT_EQ(fixed.ScaledDurability(), 10.0f);

    // A difficulty of 0 makes a full charge of 0: the bar reads empty, scaling starts from empty.
    game->difficultyModifier = 0;
    DamageActivator& zero = Switch();
    EXPECT_FLOAT_EQ(zero.ScaledDurability(), 0.0f);
    // Healing cannot lift the charge above a full charge of 0, and the bar must read 0 rather than
    // the NaN that 0 / 0 would give.
    zero.Heal(1);
    EXPECT_FLOAT_EQ(zero.CurrentDurability(), 0.0f);
    EXPECT_FLOAT_EQ(zero.activatorCanvas->HealthFraction(), 0.0f);
    game->difficultyModifier = 1;
    // With the difficulty back at 1 the full charge is 10 again. The old fraction would be 0 / 0,
    // so it has to be taken as 0 for the charge to stay a plain number.
    zero.ScalePower(1);
    EXPECT_FLOAT_EQ(zero.ScaledDurability(), 10.0f);
    EXPECT_FLOAT_EQ(zero.CurrentDurability(), 0.0f);
}

TEST_F(DamageActivatorTest, AGeneratorKeepsChargingStaysListedAndAsksForTheSkillWhileAimedAt) {
    // The school set here replaces the Frost that Switch() assigns first.
    GeneratorDamageActivator& generator = Switch<GeneratorDamageActivator>([](GeneratorDamageActivator& g) {
        g.neededMagic = MagicSchool::Electricity;
        g.regenRate = 4;
    });
    // Aiming and looking away before activation ask for the hint to be shown and then hidden. The
    // aim after activation adds no call, which leaves two.
    generator.SetTargeted(true);
    generator.SetTargeted(false);
    generator.GetDamage(10, MagicSchool::Electricity, false);
    ASSERT_TRUE(generator.WasActivated());
    generator.SetTargeted(true);
    EXPECT_EQ(ui->log.Named("ShowSkillButtonHint"),
              (std::vector<std::string>{"ShowSkillButtonHint(Electricity, true)",
                                        "ShowSkillButtonHint(Electricity, false)"}))
        << "only while aimed at and not yet activated";
    // A plain switch leaves the enemies' list when it activates; the generator stays in it.
    EXPECT_EQ(enemies->log.Count("UnregisterDamageActivator"), 0);

    // Switched off by hand to show that a later hit lights it again.
    generator.activationIndicator->SetActive(false);
    generator.GetDamage(8, MagicSchool::Electricity, true);
    EXPECT_FLOAT_EQ(generator.CurrentDurability(), 18.0f) << "no upper bound once activated";
    EXPECT_TRUE(generator.activationIndicator->activeSelf());
    // 18 less one frame's loss is still above 10, so the result is cut to exactly 10 and not to 10
    // less that loss.
    Step();
    EXPECT_NEAR(generator.CurrentDurability(), 10.0f, 1e-4f) << "the discharge clamps it back to full";

    // Discharged to empty while still aimed at: the hint is asked for again.
    world->StepSeconds(3.0f);
    // At 4 a second the full 10 are gone after 2.5 s, within the 3 s just stepped. The remaining
    // half second must not ask for the hint again.
    ASSERT_FALSE(generator.WasActivated());
    EXPECT_EQ(ui->log.Named("ShowSkillButtonHint").back(), "ShowSkillButtonHint(Electricity, true)");
    EXPECT_EQ(ui->log.Count("ShowSkillButtonHint"), 3) << "asked once, not every frame";
}

TEST_F(DamageActivatorTest, ACumulativeTriggerFiresOnEveryCountUpAtOrPastItsNeedAndNeverCountsBelowZero) {
    RecordingTrigger& trigger = Trigger(2);
    // Both switches refer to the same trigger, and each adds one count when it fills.
    DamageActivator& left = Switch([&](DamageActivator& a) { a.cumulativeTrigger = Ref<CumulativeTrigger>(&trigger); });
    DamageActivator& right = Switch([&](DamageActivator& a) { a.cumulativeTrigger = Ref<CumulativeTrigger>(&trigger); });
    left.GetDamage(10, MagicSchool::Frost, false);
    EXPECT_EQ(trigger.log.Count("Activate"), 0);
    EXPECT_FALSE(trigger.objToActivate->activeSelf());
    right.GetDamage(10, MagicSchool::Frost, false);
    EXPECT_EQ(trigger.log.Count("Activate"), 1);
    EXPECT_TRUE(trigger.objToActivate->activeSelf());
    // Count 3 against a need of 2: the comparison is at or past the need, not equality.
    trigger.Increment();
    EXPECT_EQ(trigger.log.Count("Activate"), 2) << "a third count fires again";
    EXPECT_EQ(quests->log.Named("OnPuzleSolved").back(), "OnPuzleSolved(Frost gate puzzle)");

    // Five steps down from 3 would end at -2 without the floor at 0. The next count-up then gives
    // 1, which is below the need, so nothing fires.
    for (int i = 0; i < 5; ++i) trigger.Decrement();
    EXPECT_EQ(trigger.CurrentCount(), 0);
    trigger.Increment();
    EXPECT_EQ(trigger.CurrentCount(), 1);
    EXPECT_EQ(trigger.log.Count("Activate"), 2);
}

TEST_F(DamageActivatorTest, ASwitchIsAListedEntityNamedByItsTitleUntilItIsDisabled) {
    DamageActivator& frost = Switch();
    ASSERT_EQ(entities->Entities().size(), 1u);
    EXPECT_EQ(frost.GetEntityName(), "Frost gate");
    EXPECT_EQ(frost.GetPointerAnchor(), &frost.activatorCanvas->transform());
    // With an empty title the name falls back to that of the game object.
    frost.title.clear();
    EXPECT_EQ(frost.GetEntityName(), "Switch");
    // Deactivating the object takes the switch out of both the entity list and the enemies' list.
    frost.gameObject().SetActive(false);
    EXPECT_TRUE(entities->Entities().empty());
    EXPECT_EQ(enemies->log.Count("UnregisterDamageActivator"), 1);
}

}  // namespace
}  // namespace sky::test
