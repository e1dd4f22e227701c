// Quest helpers in a level and the office cube mission: own quest only,
// the interact helper's delay, hero entries, bots that cheer, the cube that
// comes back, the button that opens the door once.
#include <gtest/gtest.h>

#include <memory>

#include "bots/PatrollingBot.h"
#include "bots/RegisterBotsTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ButtonCubeDoorOpener.h"
#include "flow/InteractQuestHelper.h"
#include "flow/MoveToPointQuestHelper.h"
#include "flow/OfficeDoor.h"
#include "flow/OfficeMissionButton.h"
#include "flow/OfficeMissionCube.h"
#include "flow/QuestInfo.h"
#include "flow/RegisterFlowTypes.h"
#include "flow/SaveBotsQuestHelper.h"
#include "flow/VictoryBotsQuestHelper.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "hero/RegisterHeroTypes.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/social/SocialPlatform.h"
#include "services/AnalyticsManager.h"
#include "services/ConsentStatus.h"
#include "services/RegisterServicesTypes.h"
#include "tests/flow/QuestsTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "world/RegisterWorldTypes.h"

namespace sky::test {
namespace {

// A bot that records its speech bubble and victory gesture.
class RecordingBot : public PatrollingBot {
public:
    // Names PatrollingBot as the base for the type registry. SetUp registers the class under its
    // test name before a test adds a recording bot, and the Ref<PatrollingBot> lists of the
    // helpers can then hold it.
    static void Describe(TypeBuilder<RecordingBot>& t) { t.Base<PatrollingBot>(); }
    CallLog log;
    // Both overrides only write to the log and do not call the base versions, so no real bubble or
    // animation is needed. The log keeps call order and arguments as text, for example
    // "ShowDialog(true, Help!)", and the tests compare that text exactly.
    void ShowDialog(bool shown, const std::string& text) override { log.Add("ShowDialog", shown, text); }
    void ShowVictory() override { log.Add("ShowVictory"); }
};

// World fixture for the helper tests. The managers the helpers talk to are fakes living as
// components on objects in the world, and the raw pointers below only borrow them. Tests call the
// quest callbacks on a helper directly, standing in for the quest manager, and then read object
// states and the fakes' logs.
class QuestHelpersTest : public FlowWorldTest {
protected:
    void SetUp() override {
        FlowWorldTest::SetUp();
        TypeRegistry::Global().Register<RecordingBot>("Test.RecordingBot");
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        entities = &GameObject::Create("Entities").AddComponent<FakeLevelEntitiesManager>();
        analytics = &GameObject::Create("Analytics").AddComponent<AnalyticsManager>();
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        // This step lets the new components start before a test body runs. The recording is
        // cleared after it, not before, so that EventNames lists no event sent during start-up.
        world->Step();
        recording.Clear();
    }

    // The asset sits behind a unique_ptr, so the returned reference stays valid when the vector
    // grows with later calls. Two calls with the same id give two separate objects, which the
    // comparison by id relies on.
    QuestInfo& Quest(const std::string& id) {
        assets.push_back(std::make_unique<QuestInfo>());
        assets.back()->id = id;
        return *assets.back();
    }
    // The active state is set before the component is added, and the quest is assigned after it.
    // With the default, the helper sits on an inactive object until its quest starts, so the first
    // activation already finds questInfo filled. A test that passes true gets a live helper whose
    // quest is set before the next world step.
    template <class T>
    T& Helper(const std::string& name, QuestInfo& quest, bool active = false) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(active);
        T& helper = go.AddComponent<T>();
        helper.questInfo = Ref<QuestInfo>(&quest);
        return helper;
    }
    // Reads the records of the event service alone and renders each one with its parameters, so a
    // comparison covers the event name, parameter order, types and values at once.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics)) out.push_back(RecordText(r));
        return out;
    }

    // Owns the quests that the helpers and the tests refer to. Keep an entry here for as long as a
    // helper may still compare against it.
    std::vector<std::unique_ptr<QuestInfo>> assets;
    FakeQuestsManager* quests = nullptr;
    FakeSoundManager* sound = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    AnalyticsManager* analytics = nullptr;
};

TEST_F(QuestHelpersTest, AHelperActsForItsOwnQuestOnly) {
    QuestInfo& own = Quest("square");
    QuestInfo& sameId = Quest("square");
    QuestInfo& other = Quest("guards");
    QuestHelper& helper = Helper<QuestHelper>("Helper", own);
    GameObject& gone = GameObject::Create("Gone at start");
    GameObject& goneLater = GameObject::Create("Gone at end");
    // The second entry is an empty reference on purpose: the helper has to pass over it while it
    // walks the list.
    helper.objectsDeactivateOnQuestStarted = {Ref<GameObject>(&gone), Ref<GameObject>()};
    helper.objectsDeactivateOnQuestEnded = {Ref<GameObject>(&goneLater)};

    // A quest with another id and a null quest must both leave everything as it was: the helper
    // stays inactive and neither list is applied.
    helper.OnQuestStarted(&other);
    helper.OnQuestEnded(&other);
    helper.OnQuestStarted(nullptr);
    EXPECT_FALSE(helper.gameObject().activeSelf());
    EXPECT_TRUE(gone.activeSelf());
    EXPECT_TRUE(goneLater.activeSelf());

    helper.OnQuestStarted(&sameId);  // quests are compared by id
    EXPECT_TRUE(helper.gameObject().activeSelf());
    EXPECT_FALSE(gone.activeSelf());
    EXPECT_TRUE(goneLater.activeSelf());
    // The end applies only the second list. The base helper leaves its own object active, unlike
    // the interact helper in the next test.
    helper.OnQuestEnded(&own);
    EXPECT_FALSE(goneLater.activeSelf());
    EXPECT_TRUE(helper.gameObject().activeSelf());
}

TEST_F(QuestHelpersTest, AnInteractHelperReportsAndGoesItsDelayAfterTheQuestEnds) {
    QuestInfo& q = Quest("talk");
    InteractQuestHelper& delayed = Helper<InteractQuestHelper>("Delayed", q);
    InteractQuestHelper& atOnce = Helper<InteractQuestHelper>("At once", q);
    GameObject& kept = GameObject::Create("Kept");
    delayed.objectsDeactivateOnQuestEnded = {Ref<GameObject>(&kept)};
    delayed.OnQuestStarted(&q);
    atOnce.OnQuestStarted(&q);
    world->Step();
    // Completing reports one interaction to the quest manager at once and hands over 2 seconds as
    // the delay. The other helper never gets this call, so its delay stays unset and it goes
    // within one step of the end.
    delayed.CompleteQuest(2.0f);
    EXPECT_EQ(quests->log.calls, std::vector<std::string>{"OnInteractQuestIncrease(1)"});

    delayed.OnQuestEnded(&q);
    atOnce.OnQuestEnded(&q);
    world->Step();
    EXPECT_FALSE(atOnce.gameObject().activeSelf()) << "no delay was set";
    // The single step above plus 1.8 s stays below the 2 s delay, and the further 0.3 s takes the
    // total past it. Change the delay and these two waits together.
    StepSeconds(1.8f);
    EXPECT_TRUE(delayed.gameObject().activeSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(delayed.gameObject().activeSelf());
    EXPECT_TRUE(kept.activeSelf()) << "its own end replaces the base behaviour";
}

TEST_F(QuestHelpersTest, EveryEntryOfTheHeroCountsOneMoveAndNothingElseDoes) {
    QuestInfo& q = Quest("square");
    // Created active because no quest start is sent in this test, and the trigger has to work from
    // the first step.
    MoveToPointQuestHelper& helper = Helper<MoveToPointQuestHelper>("Square", q, true);
    helper.gameObject().AddComponent<BoxCollider>().SetIsTrigger(true);
    // The box is 4 wide around the origin, so it reaches from -2 to 2 on x. The hero at 0 and the
    // crate at 0.5 are inside; 10 and -10 are well outside.
    helper.gameObject().GetComponent<BoxCollider>()->SetSize({4, 4, 4});

    GameObject& hero = GameObject::Create("Hero");
    hero.transform().SetPosition({10, 0, 0});
    hero.AddComponent<CharacterController>();
    // Carried by the test: its own movement stays off.
    hero.AddComponent<PlayerController>().SetEnabled(false);
    GameObject& prop = GameObject::Create("Crate");
    prop.transform().SetPosition({-10, 0, 0});
    prop.AddComponent<BoxCollider>();
    // A kinematic body is not moved by gravity or pushes, so the crate stays where the test puts
    // it. It enters the box as often as the hero does, which shows that the helper looks at who
    // enters.
    prop.AddComponent<Rigidbody>().SetIsKinematic(true);
    world->Step();

    // Two full passes give two hero entries and two crate entries. Only two counts may come out,
    // so neither leaving nor the crate adds one. The step outside is needed, because without it
    // the second pass would not be a new entry.
    for (int pass = 0; pass < 2; ++pass) {
        hero.transform().SetPosition({0, 0, 0});
        prop.transform().SetPosition({0.5f, 0, 0});
        world->Step();
        hero.transform().SetPosition({10, 0, 0});
        prop.transform().SetPosition({-10, 0, 0});
        world->Step();
    }
    EXPECT_EQ(quests->log.calls,
              (std::vector<std::string>{"OnMoveToPointQuestIncrease(1)", "OnMoveToPointQuestIncrease(1)"}));
}

TEST_F(QuestHelpersTest, BotsShowTheirBubbleAndCheerWithTheirQuest) {
    QuestInfo& q = Quest("rescue");
    RecordingBot& hostage = GameObject::Create("Hostage").AddComponent<RecordingBot>();
    RecordingBot& guard = GameObject::Create("Guard").AddComponent<RecordingBot>();
    SaveBotsQuestHelper& save = Helper<SaveBotsQuestHelper>("Save", q);
    save.dialogText = "Help!";
    save.bots = {Ref<PatrollingBot>(&hostage)};
    VictoryBotsQuestHelper& victory = Helper<VictoryBotsQuestHelper>("Victory", q);
    victory.bots = {Ref<PatrollingBot>(&guard)};
    // Selects the task kind this helper cheers for. The completed Build task below leaves the
    // guard silent, and the KillEnemies task makes it cheer.
    victory.questTaskType = QuestTaskType::KillEnemies;

    save.OnQuestStarted(&q);
    victory.OnQuestStarted(&q);
    EXPECT_EQ(hostage.log.calls, std::vector<std::string>{"ShowDialog(true, Help!)"});
    victory.OnTaskCompleted(&q, Task(QuestTaskType::Build, 1));
    EXPECT_TRUE(guard.log.calls.empty());
    victory.OnTaskCompleted(&q, Task(QuestTaskType::KillEnemies, 1));
    EXPECT_EQ(guard.log.calls, std::vector<std::string>{"ShowVictory()"});

    // At the end both helpers close the bubble first and then let their bots cheer. The guard gets
    // the closing call although its helper never opened a bubble, and its second cheer comes on
    // top of the one for the task.
    save.OnQuestEnded(&q);
    victory.OnQuestEnded(&q);
    EXPECT_EQ(hostage.log.calls,
              (std::vector<std::string>{"ShowDialog(true, Help!)", "ShowDialog(false, )", "ShowVictory()"}));
    EXPECT_EQ(guard.log.calls, (std::vector<std::string>{"ShowVictory()", "ShowDialog(false, )", "ShowVictory()"}));
}

// Adds the office scene to the helper fixture and so shares its fakes, assets and recording. The
// opener is the hub: it holds the cube, the spawn point, the button and the door. The tests only
// move the cube and step the world, then read the effects on the scene and in the fakes.
class OfficeMissionTest : public QuestHelpersTest {
protected:
    void SetUp() override {
        QuestHelpersTest::SetUp();
        // The cube, its spawn point at the origin and a plate 6 m away.
        GameObject& cubeObject = GameObject::Create("Cube");
        cubeObject.AddComponent<BoxCollider>();
        Rigidbody& body = cubeObject.AddComponent<Rigidbody>();
        // Without gravity the cube stays exactly where a test puts it. A falling cube would break
        // the exact position checks and could drift out of range by itself.
        body.SetUseGravity(false);
        cube = &cubeObject.AddComponent<OfficeMissionCube>();
        spawn = &GameObject::Create("Cube spawn").transform();

        GameObject& plate = GameObject::Create("Plate");
        plate.transform().SetPosition({6, 0, 0});
        plate.AddComponent<BoxCollider>().SetIsTrigger(true);
        button = &plate.AddComponent<OfficeMissionButton>();
        GameObject& lit = GameObject::Create("Lit platform");
        lit.AddComponent<MeshFilter>();
        MeshRenderer& litRenderer = lit.AddComponent<MeshRenderer>();
        // Starts dark, so that finding it enabled later proves the press switched it on.
        litRenderer.SetEnabled(false);
        button->renderActivatedBoxPlatform = Ref<MeshRenderer>(&litRenderer);
        GameObject& wire = GameObject::Create("Wire");
        wire.AddComponent<MeshFilter>();
        wireRenderer = &wire.AddComponent<MeshRenderer>();
        button->wires = {Ref<MeshRenderer>(wireRenderer)};
        activeWire = Material::Create("Unlit");
        button->activeWireColor = activeWire;

        GameObject& doorObject = GameObject::Create("Door");
        doorCollider = &doorObject.AddComponent<BoxCollider>();
        door = &doorObject.AddComponent<OfficeDoor>();
        door->mainCollider = Ref<Collider>(doorCollider);
        door->director = Ref<PlayableDirector>(&doorObject.AddComponent<PlayableDirector>());

        GameObject& openerObject = GameObject::Create("Opener");
        // The opener stays inactive until all its references are set, so its activation code never
        // runs with half of them empty. Assign any new reference before the object is switched on
        // again.
        openerObject.SetActive(false);
        opener = &openerObject.AddComponent<ButtonCubeDoorOpener>();
        opener->door = Ref<OfficeDoor>(door);
        opener->button = Ref<OfficeMissionButton>(button);
        opener->cube = Ref<OfficeMissionCube>(cube);
        opener->cuveSpawnPosition = Ref<Transform>(spawn);
        openerObject.SetActive(true);
        world->Step();
    }

    // Moves the cube directly and runs one step, so a position read afterwards already includes a
    // possible return to the spawn point.
    void PlaceCube(const Vector3& at) {
        cube->transform().SetPosition(at);
        world->Step();
    }

    OfficeMissionCube* cube = nullptr;
    Transform* spawn = nullptr;
    OfficeMissionButton* button = nullptr;
    MeshRenderer* wireRenderer = nullptr;
    std::shared_ptr<Material> activeWire;
    BoxCollider* doorCollider = nullptr;
    OfficeDoor* door = nullptr;
    ButtonCubeDoorOpener* opener = nullptr;
};

TEST_F(OfficeMissionTest, TheCubeIsRegisteredAndALooseCubeTooFarAwayComesBack) {
    EXPECT_EQ(entities->entities, std::vector<IEntity*>{cube});
    // The limit is 15 m from the spawn point, compared as squares: 14 gives 196, below 225, and
    // the cube stays; 16 gives 256 and it returns.
    PlaceCube({0, 0, 14});
    EXPECT_EQ(cube->transform().position(), Vector3(0, 0, 14));
    PlaceCube({0, 0, 16});
    EXPECT_EQ(cube->transform().position(), Vector3(0, 0, 0));
    // Squared distance over all three axes: 9 + 144 + 81 = 234 is beyond 225.
    PlaceCube({3, 12, 9});
    EXPECT_EQ(cube->transform().position(), Vector3(0, 0, 0));
}

TEST_F(OfficeMissionTest, AHeldCubeStaysWhereverTheHeroCarriesItUntilReleased) {
    GameObject& dragObject = GameObject::Create("Drag body");
    dragObject.transform().SetPosition({0, 0, 30});
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    // The hero's drag body is kinematic, so it holds its place at 30 m and the attached cube
    // cannot pull it along.
    drag.SetIsKinematic(true);
    world->Step();
    cube->StartDragging(&drag);
    EXPECT_TRUE(cube->IsDragged());
    PlaceCube({0, 0, 30});
    PlaceCube({0, 0, 30});
    // A tolerance is used because a cube attached to another body may settle slightly off. Two
    // steps at 30 m, twice the limit, have passed without a return.
    EXPECT_NEAR(cube->transform().position().z, 30.0f, 0.5f);
    cube->Release();
    EXPECT_FALSE(cube->IsDragged());
    // One step after the release the distance rule applies again: 900 is beyond 225, so the cube
    // goes back to the spawn point.
    world->Step();
    EXPECT_EQ(cube->transform().position(), Vector3(0, 0, 0));

    // A grab that attaches nothing does not count as holding.
    cube->StartDragging(nullptr);
    EXPECT_FALSE(cube->IsDragged());
}

TEST_F(OfficeMissionTest, TheCubeOnThePlateOpensTheDoorOnce) {
    EXPECT_FALSE(button->IsPressed());
    PlaceCube({6, 0, 0});
    // A second step after the one in PlaceCube gives the contact with the plate time to pass
    // through the button to the opener before the results are read.
    world->Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->renderActivatedBoxPlatform->enabled());
    EXPECT_EQ(wireRenderer->sharedMaterial(), activeWire);
    EXPECT_FALSE(doorCollider->enabled());
    EXPECT_EQ(EventNames(),
              std::vector<std::string>{"environment_activation(description:string=OfficeButtonPressed)"});
    EXPECT_EQ(quests->log.calls, std::vector<std::string>{"OnCubeMoveQuestIncrease(1)"});
    EXPECT_EQ(sound->log.calls, std::vector<std::string>{"PlayClip(OpenChest, Effects)"});
    EXPECT_TRUE(entities->entities.empty()) << "no pointer leads to the cube any more";

    // Off the plate and back on: nothing more; and the opener no longer brings the cube back.
    PlaceCube({0, 0, 40});
    PlaceCube({6, 0, 0});
    world->Step();
    EXPECT_EQ(EventNames().size(), 1u);
    EXPECT_EQ(quests->log.calls.size(), 1u);
    // At 40 m the cube is far beyond the limit that held before the door opened, yet it stays
    // there.
    PlaceCube({0, 0, 40});
    EXPECT_EQ(cube->transform().position(), Vector3(0, 0, 40));
}

}  // namespace
}  // namespace sky::test
