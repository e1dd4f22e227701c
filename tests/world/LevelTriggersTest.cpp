// Level triggers in a stepped physics world: floor buttons and their
// cumulative trigger, build spots, conditional triggers, the container
// sensor, the lift relay, the prohibited area and the kill volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bots/RagDoll.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "hero/TelekineticObjectsActivator.h"
#include "tests/world/WorldTestSupport.h"
#include "world/ConditionalTrigger.h"
#include "world/ContainerSensor.h"
#include "world/CumulativeTrigger.h"
#include "world/DestroyingTrigger.h"
#include "world/Elevator.h"
#include "world/FloorButton.h"
#include "world/LevelEntityBase.h"
#include "world/ObjectPlaceTrigger.h"
#include "world/ProhibitedArea.h"
#include "world/TriggerWaiter.h"

namespace sky::test {
namespace {

// Drives level triggers by placing boxes, heroes or bots into their volumes, stepping the physics
// and reading what was reported. Volume and the helpers built on it configure a trigger before it
// wakes; Box and Hero create visitors at x = 100 by default, away from the volumes, and MoveTo
// jumps them in and out. A visit takes effect only in the steps that follow a move, so the checks
// come after StepSeconds. Effects are read from the triggers' state, the quest log, the analytics
// events, the entity registry and the recorded calls of hero and bots.
constexpr int kCrateLayer = 22;
// Buttons made by the Button helper detect layer 22 only, so an object on this layer must not
// press them.
constexpr int kOtherLayer = 23;

class LevelTriggersTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
    }

    // A trigger volume at `at`, configured before it wakes.
    template <class T>
    T& Volume(const std::string& name, const Vector3& at, const std::function<void(T&)>& configure = {},
              const Vector3& size = Vector3(2, 1, 2)) {
        // The callback runs before the component wakes, and configure comes last, so it can still
        // replace the box settings made here.
        return Make<T>(name, at, [&](T& c) {
            auto* box = c.gameObject().template GetComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(size);
            if (configure) configure(c);
        });
    }

    // A kinematic 0.5 m box on a layer, far from every volume.
    GameObject& Box(const std::string& name, int layer, const Vector3& at = Vector3(100, 0, 0)) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        // Kinematic, so it neither falls nor gets pushed and stays where MoveTo puts it.
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        return go;
    }

    // The test hero with a body collider of its own.
    TestPlayerController& Hero(const Vector3& at = Vector3(100, 0, 0)) {
        // MakeHero alone adds no body box, which the lift test relies on; the volumes in the other
        // tests need one to notice the hero.
        TestPlayerController& hero = MakeHero(1.0f, at);
        hero.gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 1.8f, 0.6f));
        return hero;
    }

    // Sets the position directly, so nothing between the two places is touched; the next steps
    // produce the enter and the leave.
    static void MoveTo(GameObject& go, const Vector3& at) { go.transform().SetPosition(at); }

    FloorButton& Button(const std::string& title, const Vector3& at, CumulativeTrigger* counter = nullptr,
                        bool resetOnLeave = false) {
        // The title names both the object and the puzzle it reports. One second of contact presses
        // the button; resetOnLeave decides whether leaving undoes the press, and the counter may
        // be null.
        return Volume<FloorButton>(title, at, [&](FloorButton& b) {
            b.title = title;
            b.detectableObjects = LayerMask(1 << kCrateLayer);
            b.neededPushTime = 1.0f;
            b.resetObjectOnButtonReset = resetOnLeave;
            if (counter) b.cumulativeTrigger = Ref<CumulativeTrigger>(counter);
        });
    }

    // Counts pressed buttons and reports the puzzle "Door" once the needed number is reached.
    CumulativeTrigger& Counter(int needed) {
        return Make<CumulativeTrigger>("Door opener", Vector3(50, 0, 50), [&](CumulativeTrigger& c) {
            c.neededCount = needed;
            c.puzzleName = "Door";
        }, false);
    }

    bool Registered(const IEntity& entity) const {
        // Comparing pointers works because the argument is already converted to IEntity, the same
        // base class that the list holds.
        const std::vector<IEntity*> all = entities->Entities();
        return std::find(all.begin(), all.end(), &entity) != all.end();
    }
};

// --- Floor button ---------------------------------------------------------------------------

TEST_F(LevelTriggersTest, FloorButtonAddsContactTimeAcrossVisitsAndPerObject) {
    FloorButton& single = Button("Single", Vector3(0, 0, 0));
    FloorButton& pair = Button("Pair", Vector3(10, 0, 0));
    GameObject& crate = Box("Crate", kCrateLayer);
    GameObject& a = Box("A", kCrateLayer);
    GameObject& b = Box("B", kCrateLayer);
    GameObject& ignored = Box("Ignored", kOtherLayer);

    MoveTo(crate, Vector3(0, 0, 0));
    // It rests on the same button as the crate; if it counted, the two would reach 1.2 s and press
    // it too early.
    MoveTo(ignored, Vector3(0.5f, 0, 0.5f));
    MoveTo(a, Vector3(10, 0, 0));
    MoveTo(b, Vector3(10.5f, 0, 0.5f));
    StepSeconds(0.6f);
    EXPECT_TRUE(pair.IsPushed()) << "two objects add their own contact time: 0.6 s of both is 1.2 s";
    EXPECT_FALSE(single.IsPushed());
    MoveTo(crate, Vector3(100, 0, 0));
    // The gap of 0.2 s adds nothing and takes nothing away.
    StepSeconds(0.2f);
    EXPECT_FALSE(single.IsPushed());
    EXPECT_NEAR(single.PushTime(), 0.6f, 0.05f) << "a release without reset keeps the contact time";

    MoveTo(crate, Vector3(0, 0, 0));
    // Contact is now 0.6 + 0.3 = 0.9 s, just short of 1 s; the next 0.15 s bring 1.05 s.
    StepSeconds(0.3f);
    EXPECT_FALSE(single.IsPushed());
    StepSeconds(0.15f);
    EXPECT_TRUE(single.IsPushed()) << "the last 0.4 s of contact press it";
    EXPECT_EQ(quests->log.Named("OnPuzleSolved"),
              (std::vector<std::string>{"OnPuzleSolved(Pair)", "OnPuzleSolved(Single)"}));
    EXPECT_EQ(EventsNamed("environment_activation").size(), 2u);
    EXPECT_FALSE(Registered(single)) << "a pressed button leaves the registry";
}

// A button with reset undoes its press and its activated object when the crate leaves, so the
// second press reports again and makes two. Without reset it stays pressed and the second visit
// reports nothing new. The counter goes back from 1 to 0 in both cases.
TEST_F(LevelTriggersTest, FloorButtonReleaseWithAndWithoutReset) {
    struct Case {
        bool reset;
        bool pushedAfterLeave;
        int reportsAfterSecondPress;
    };
    for (const Case& c : {Case{true, false, 2}, Case{false, true, 1}}) {
        SCOPED_TRACE(c.reset ? "reset on release" : "no reset");
        quests->log.calls.clear();
        CumulativeTrigger& counter = Counter(1);
        GameObject& shown = GameObject::Create("Shown");
        shown.SetActive(false);
        FloorButton& button = Button("Plate", Vector3(0, 0, 0), &counter, c.reset);
        button.objToActivate = Ref<GameObject>(&shown);
        GameObject& crate = Box("Crate", kCrateLayer);

        MoveTo(crate, Vector3(0, 0, 0));
        StepSeconds(1.1f);
        ASSERT_TRUE(button.IsPushed());
        EXPECT_TRUE(shown.activeSelf());
        EXPECT_EQ(counter.CurrentCount(), 1);
        MoveTo(crate, Vector3(100, 0, 0));
        StepSeconds(0.1f);
        EXPECT_EQ(button.IsPushed(), c.pushedAfterLeave);
        EXPECT_EQ(shown.activeSelf(), c.pushedAfterLeave);
        EXPECT_EQ(counter.CurrentCount(), 0) << "the release counts the trigger down either way";
        EXPECT_FALSE(Registered(button)) << "a reset button stays out of the registry";

        MoveTo(crate, Vector3(0, 0, 0));
        StepSeconds(1.1f);
        EXPECT_TRUE(button.IsPushed());
        const std::vector<std::string> reports = quests->log.Named("OnPuzleSolved");
        // The counter needs one press and reports "Door" into the same log, so only the entries of
        // "Plate" are counted.
        EXPECT_EQ(std::count(reports.begin(), reports.end(), "OnPuzleSolved(Plate)"), c.reportsAfterSecondPress);
        Destroy(&crate);
        Destroy(&button.gameObject());
        Destroy(&counter.gameObject());
        Step();
    }
}

// Only a press that was counted may be taken back. If every leave lowered the count, the brush of
// 0.1 s would take it from 1 to 0 although the crate still holds its own plate down.
TEST_F(LevelTriggersTest, ABrushedButtonNeverLowersTheCountAnotherButtonRaised) {
    CumulativeTrigger& door = Counter(2);
    Button("Crate plate", Vector3(0, 0, 0), &door);
    FloorButton& heroPlate = Button("Hero plate", Vector3(10, 0, 0), &door);
    GameObject& crate = Box("Crate", kCrateLayer);
    GameObject& brush = Box("Brush", kCrateLayer);

    MoveTo(crate, Vector3(0, 0, 0));
    StepSeconds(1.1f);
    ASSERT_EQ(door.CurrentCount(), 1);
    MoveTo(brush, Vector3(10, 0, 0));
    StepSeconds(0.1f);
    MoveTo(brush, Vector3(100, 0, 0));
    StepSeconds(0.1f);
    EXPECT_EQ(door.CurrentCount(), 1) << "the never-pressed button took nothing back";
    EXPECT_FALSE(heroPlate.IsPushed());

    MoveTo(brush, Vector3(10, 0, 0));
    StepSeconds(1.1f);
    EXPECT_EQ(door.CurrentCount(), 2);
    const std::vector<std::string> reports = quests->log.Named("OnPuzleSolved");
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "OnPuzleSolved(Door)"), 1) << "both plates open the door";
}

// --- Build spot -------------------------------------------------------------------------------

TEST_F(LevelTriggersTest, BuildSpotTakesOnlyAListedPieceWithItsTelekinesisOn) {
    struct Case {
        const char* what;
        bool listed;
        bool telekinesisOn;
        bool builds;
    };
    // The layer names must be known before the spot and the checks below look up "Obstacles" by
    // name.
    LoadLayerTable();
    for (const Case& c : {Case{"listed and enabled", true, true, true}, Case{"disabled", true, false, false},
                          Case{"unlisted", false, true, false}}) {
        SCOPED_TRACE(c.what);
        quests->log.calls.clear();
        // The same kind of crate is offered in every case; only the state of its telekinesis
        // component and the spot's list differ.
        SimpleTelekineticObject& piece = MakeCrate([&](SimpleTelekineticObject& t) { t.SetEnabled(c.telekinesisOn); },
                                                   Vector3(100, 0, 0));
        GameObject& solidObject = GameObject::Create("Solid");
        BoxCollider& solid = solidObject.AddComponent<BoxCollider>();
        // Starts switched off, so that finding it enabled later shows that the spot was built.
        solid.SetEnabled(false);
        ObjectPlaceTrigger& spot = Volume<ObjectPlaceTrigger>("Spot", Vector3(0, 0, 0), [&](ObjectPlaceTrigger& s) {
            // For an unlisted piece the list stays empty, and an empty list accepts nothing.
            if (c.listed) s.suitableObjects.emplace_back(&piece.gameObject());
            s.triggerCollider = Ref<Collider>(s.gameObject().GetComponent<BoxCollider>());
            s.solidCollider = Ref<Collider>(&solid);
            s.title = "Bridge";
        });
        Step();
        MoveTo(piece.gameObject(), Vector3(0, 0, 0));
        StepSeconds(0.1f);
        EXPECT_EQ(spot.IsBuilt(), c.builds);
        EXPECT_EQ(solid.enabled(), c.builds);
        EXPECT_EQ(piece.gameObject().activeSelf(), !c.builds) << "the piece is consumed";
        // Both sides are true or false together: a built spot changes to the obstacle layer and an
        // unbuilt one must not.
        EXPECT_EQ(spot.gameObject().layer() == LayerMask::NameToLayer("Obstacles"), c.builds);
        const std::vector<std::string> reports =
            c.builds ? std::vector<std::string>{"OnPuzleSolved(Bridge)", "OnBuildingBuilt()"} : std::vector<std::string>{};
        // The whole log is compared and not just one kind of call, so the order is checked and a
        // refused piece must leave no report at all.
        EXPECT_EQ(quests->log.calls, reports);
        Destroy(&piece.gameObject());
        Destroy(&spot.gameObject());
        Step();
    }
}

// No piece is placed: the flag alone builds the spot at its start, and neither the quests nor the
// analytics hear of it.
TEST_F(LevelTriggersTest, ABuildSpotReadyFromStartBuildsSilently) {
    LoadLayerTable();
    ObjectPlaceTrigger& spot = Volume<ObjectPlaceTrigger>("Spot", Vector3(0, 0, 0),
                                                          [](ObjectPlaceTrigger& s) { s.readyFromStart = true; });
    Step();
    EXPECT_TRUE(spot.IsBuilt());
    EXPECT_EQ(spot.gameObject().layer(), LayerMask::NameToLayer("Obstacles"));
    EXPECT_TRUE(quests->log.calls.empty());
    EXPECT_TRUE(EventsNamed("environment_activation").empty());
    EXPECT_TRUE(Registered(spot)) << "a built spot stays registered";
}

// --- Conditional trigger -----------------------------------------------------------------------

TEST_F(LevelTriggersTest, ConditionalTriggerFiresOnceWhenTheHeroMeetsItsCondition) {
    struct Case {
        const char* what;
        TriggerCondition condition;
        bool fires;
    };
    // One hero serves all cases: it owns the Frost spell and has killed "Guard 2", whose name
    // contains the "Guard" asked for below.
    TestPlayerController& hero = Hero();
    hero.ownedSpells.insert(MagicSchool::Frost);
    hero.OnEnemyKilled(&Bot("Guard 2", Vector3(200, 0, 0)));
    const std::vector<Case> cases = {
        {"no condition", TriggerCondition::None, true},
        {"owned spell", TriggerCondition::HasSpell, true},
        {"kill by substring", TriggerCondition::KilledEnemy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& cache = GameObject::Create("Cache");
        cache.SetActive(false);
        ConditionalTrigger& trigger = Volume<ConditionalTrigger>("Gate", Vector3(0, 0, 0), [&](ConditionalTrigger& t) {
            t.condition = c.condition;
            t.neededSpell = MagicSchool::Frost;
            t.enemyName = "Guard";
            t.objToActivate = Ref<GameObject>(&cache);
        });
        MoveTo(hero.gameObject(), Vector3(0, 0, 0));
        StepSeconds(0.1f);
        EXPECT_EQ(cache.activeSelf(), c.fires);
        // The hero is still inside; switching the object off by hand would reveal a second firing.
        cache.SetActive(false);
        StepSeconds(0.1f);
        EXPECT_FALSE(cache.activeSelf()) << "it fires once per load";
        // The hero leaves and the old trigger goes before the next is created in the same place.
        MoveTo(hero.gameObject(), Vector3(100, 0, 0));
        Destroy(&trigger.gameObject());
        Step();
    }

    // Conditions the hero does not meet, and a crate on the volume.
    for (TriggerCondition condition : {TriggerCondition::HasSpell, TriggerCondition::KilledEnemy}) {
        GameObject& cache = GameObject::Create("Cache");
        cache.SetActive(false);
        ConditionalTrigger& trigger = Volume<ConditionalTrigger>("Gate", Vector3(0, 0, 0), [&](ConditionalTrigger& t) {
            t.condition = condition;
            // The hero owns only Frost, and "Guard 2" does not contain "Boss", so neither
            // condition holds.
            t.neededSpell = MagicSchool::Fire;
            t.enemyName = "Boss";
            t.objToActivate = Ref<GameObject>(&cache);
        });
        MoveTo(hero.gameObject(), Vector3(0, 0, 0));
        StepSeconds(0.1f);
        EXPECT_FALSE(cache.activeSelf());
        // An unmet condition does not use up the single firing.
        EXPECT_FALSE(trigger.IsActivated());
        MoveTo(hero.gameObject(), Vector3(100, 0, 0));
        Destroy(&trigger.gameObject());
        Step();
    }
}

// --- Container sensor ---------------------------------------------------------------------------

TEST_F(LevelTriggersTest, ContainerSensorReportsEveryLeaverAndSwapsTheHostageOnce) {
    LevelEntityBase& mannequin = Make<LevelEntityBase>("Mannequin", Vector3(50, 0, 0), {}, false);
    TestBot& hostage = Bot("Hostage", Vector3(60, 0, 0));
    // Starts switched off; the sensor brings it out in place of the mannequin.
    hostage.gameObject().SetActive(false);
    Volume<ContainerSensor>("Container", Vector3(0, 0, 0), [&](ContainerSensor& s) {
        s.mannequinHostage = Ref<LevelEntityBase>(&mannequin);
        s.hostage = Ref<PatrollingBot>(&hostage);
    });
    GameObject& parcel = Box("Parcel", kCrateLayer, Vector3(0, 0, 0));
    // The entity gives the leaver its reported name and lets it free the hostage.
    parcel.AddComponent<LevelEntityBase>().entityName = "Parcel";
    // Has no entity, so its leave is reported with an empty name and swaps nobody.
    GameObject& junk = Box("Junk", kCrateLayer, Vector3(0.5f, 0, 0));
    GameObject& second = Box("Second", kCrateLayer, Vector3(-0.5f, 0, 0));
    second.AddComponent<LevelEntityBase>().entityName = "Second";
    StepSeconds(0.1f);

    MoveTo(junk, Vector3(100, 0, 0));
    StepSeconds(0.1f);
    EXPECT_FALSE(hostage.gameObject().activeSelf()) << "a leaver without an entity frees no one";
    MoveTo(parcel, Vector3(100, 0, 5));
    StepSeconds(0.1f);
    EXPECT_TRUE(hostage.gameObject().activeSelf());
    EXPECT_FALSE(mannequin.gameObject().activeSelf());
    MoveTo(second, Vector3(100, 0, 10));
    StepSeconds(0.1f);
    // One report per leaver in the order they left: junk, parcel, second.
    EXPECT_EQ(quests->log.Named("OnPuzleSolved"),
              (std::vector<std::string>{"OnPuzleSolved()", "OnPuzleSolved(Parcel)", "OnPuzleSolved(Second)"}));
    EXPECT_EQ(hostage.log.Count("ShowVictory"), 1) << "the swap happens once";
}

// --- Lift relay ---------------------------------------------------------------------------------

TEST_F(LevelTriggersTest, OnlyTheHerosBodyStartsTheLiftAndLeavingKeepsItRunning) {
    struct Case {
        const char* what;
        int toucher;  // 0 body, 1 telekinesis volume, 2 weapon collider
        bool runs;
    };
    for (const Case& c : {Case{"body", 0, true}, Case{"telekinesis volume", 1, false}, Case{"weapon", 2, false}}) {
        SCOPED_TRACE(c.what);
        GameObject& cabin = GameObject::Create("Cabin");
        cabin.SetActive(false);
        cabin.transform().SetPosition(Vector3(0, 0, 0));
        Animator& animator = cabin.AddComponent<Animator>();
        // A disabled animator is a standing lift; the elevator starts it by enabling it.
        animator.SetEnabled(false);
        Elevator& elevator = cabin.AddComponent<Elevator>();
        elevator.animator = Ref<Animator>(&animator);
        GameObject& floor = GameObject::Create("Floor", &cabin.transform());
        auto& box = floor.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(Vector3(2, 1, 2));
        // The trigger sits on the floor, while the elevator is on the cabin; the waiter passes the
        // floor's contacts on to it.
        floor.AddComponent<TriggerWaiter>().listener = Ref<GameObject>(&cabin);
        cabin.SetActive(true);

        // Made without the body box that the Hero helper adds, so in the last two cases no body
        // can start the lift in place of the volume under test.
        TestPlayerController& hero = MakeHero(1.0f, Vector3(100, 0, 0));
        GameObject* toucher = &hero.gameObject();
        if (c.toucher == 0) {
            hero.gameObject().AddComponent<BoxCollider>();
        } else if (c.toucher == 1) {
            toucher = &GameObject::Create("Activator", &hero.transform());
            toucher->AddComponent<SphereCollider>().SetIsTrigger(true);
            toucher->AddComponent<TelekineticObjectsActivator>();
        } else {
            // Parented to the arm rig, so the blade belongs to the hero's weapon rather than to
            // its body.
            GameObject& rig = *hero.armsInHand[0].armInstance;
            toucher = &GameObject::Create("Blade", &rig.transform());
            toucher->AddComponent<BoxCollider>().SetIsTrigger(true);
        }
        Step();
        MoveTo(hero.gameObject(), Vector3(0, 0, 0));
        StepSeconds(0.1f);
        EXPECT_EQ(animator.enabled(), c.runs);
        MoveTo(hero.gameObject(), Vector3(100, 0, 0));
        StepSeconds(0.1f);
        EXPECT_EQ(animator.enabled(), c.runs) << "leaving keeps the lift as it is";
        cabin.SetActive(false);
        cabin.SetActive(true);
        Step();
        EXPECT_FALSE(animator.enabled()) << "enabling the lift again resets it";
        Destroy(&cabin);
        Destroy(&hero.gameObject());
        Step();
    }
}

// --- Prohibited area ----------------------------------------------------------------------------

TEST_F(LevelTriggersTest, ProhibitedAreaWarnsAndHurtsOncePerEntryWithinItsCooldown) {
    TestPlayerController& hero = Hero();
    Volume<ProhibitedArea>("Restricted", Vector3(0, 0, 0), [](ProhibitedArea& a) {
        a.warningText = "KEEP OUT";
        a.areaDamage = 15;
        a.areaDamageType = MagicSchool::Electricity;
    });
    Step();
    // One visit takes 0.4 s, so the second entry comes 0.4 s after the first and falls within the
    // cooldown.
    const auto visit = [&] {
        MoveTo(hero.gameObject(), Vector3(0, 0, 0));
        StepSeconds(0.2f);
        MoveTo(hero.gameObject(), Vector3(100, 0, 0));
        StepSeconds(0.2f);
    };
    visit();
    visit();
    EXPECT_EQ(hero.log.Named("GetDamage"), (std::vector<std::string>{"GetDamage(15, Electricity, false)"}));
    ASSERT_EQ(StatusTexts(), (std::vector<std::string>{"KEEP OUT"}));
    EXPECT_EQ(ui->statusTexts[0].color, Color(1, 0, 0, 1));
    // The next entry comes about 3.8 s after the first one that hurt, past the cooldown.
    StepSeconds(3.0f);
    visit();
    EXPECT_EQ(hero.log.Count("GetDamage"), 2) << "an entry after the cooldown hurts again";
    EXPECT_EQ(StatusTexts().size(), 2u);
}

// --- Kill volume --------------------------------------------------------------------------------

TEST_F(LevelTriggersTest, KillVolumeRespawnsTheHeroKillsBotsAndRemovesOnlyLooseMovingBodies) {
    // The box is 1 m high around y = -10, so its top lies at -9.5.
    Volume<DestroyingTrigger>("Kill plane", Vector3(0, -10, 0), {}, Vector3(20, 1, 20));
    TestPlayerController& hero = Hero(Vector3(100, 0, 0));
    TestBot& bot = Bot("Bot", Vector3(100, 0, 10));
    bot.gameObject().SetTag("Enemy");

    GameObject& thrown = GameObject::Create("Thrown crate");
    // Starts above the volume and falls: from its underside at -7.25 there are 2.25 m to the top
    // of the box, so it arrives with speed.
    thrown.transform().SetPosition(Vector3(3, -7, 0));
    thrown.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
    thrown.AddComponent<Rigidbody>();

    GameObject& resting = Box("Resting crate", 0);
    // Not kinematic, like the thrown crate, but without gravity, so it has no speed when it is
    // placed in the volume.
    resting.GetComponent<Rigidbody>()->SetIsKinematic(false);
    resting.GetComponent<Rigidbody>()->SetUseGravity(false);

    GameObject& doll = GameObject::Create("Ragdoll");
    doll.SetActive(false);
    // The limb falls in like the crate; the RagDoll on its parent is what keeps it from being
    // removed.
    doll.AddComponent<RagDoll>();
    GameObject& limb = GameObject::Create("Limb", &doll.transform());
    limb.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 0.3f, 0.3f));
    doll.transform().SetPosition(Vector3(-3, -7, 0));
    doll.SetActive(true);
    limb.AddComponent<Rigidbody>();
    Step();

    MoveTo(hero.gameObject(), Vector3(0, -10, 3));
    MoveTo(bot.gameObject(), Vector3(0, -10, -3));
    MoveTo(resting, Vector3(5, -10, 5));
    StepSeconds(2.0f);
    EXPECT_EQ(hero.log.Named("Respawn").front(), "Respawn(true)");
    EXPECT_EQ(bot.log.Count("Die"), 1);
    // Looked up by name, because the reference to a removed object must no longer be used.
    EXPECT_TRUE(!GameObject::Find("Thrown crate")) << "a falling crate is removed";
    EXPECT_TRUE(GameObject::Find("Resting crate")) << "a body without speed stays";
    EXPECT_TRUE(GameObject::Find("Limb")) << "ragdoll limbs stay";
}

}  // namespace
}  // namespace sky::test
