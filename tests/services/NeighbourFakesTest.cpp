// The neighbouring services' interfaces are complete enough to implement:
// fakes of the game controller, the quest service, the UI hub, the drop,
// enemies, level-entity and terraforming services are injected by interface
// into a component of a later scene.
#include "framework/SystemsManager.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeEnemiesManager.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeTerrainPartsManager.h"

namespace sky::test {
namespace {

// A probe component and one test prove that injection fills seven interface-typed fields with the
// fakes standing in for the real services. Describe ties a name to each private Ref, the getters
// expose what was filled in, and the test compares those pointers with the fakes it created. It
// then calls three of the services through their interfaces and reads the effects on the concrete
// fakes. The order matters: fakes first, then the registry's start-up pass, then the client and
// its injection.
class NeighbourClient : public MonoBehaviour {
public:
    // Each entry pairs a name with a pointer to member, so the field's own Ref type says which
    // interface is wanted; a field added below is not injected until it gets an entry here.
    static void Describe(TypeBuilder<NeighbourClient>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("gameController", &NeighbourClient::gameController);
        t.Inject("questsManager", &NeighbourClient::questsManager);
        t.Inject("uiController", &NeighbourClient::uiController);
        t.Inject("dropManager", &NeighbourClient::dropManager);
        t.Inject("enemiesManager", &NeighbourClient::enemiesManager);
        t.Inject("levelEntitiesManager", &NeighbourClient::levelEntitiesManager);
        t.Inject("terrainPartsManager", &NeighbourClient::terrainPartsManager);
    }
    Ref<IGameController> game() const { return gameController; }
    Ref<IQuestsManager> quests() const { return questsManager; }
    Ref<IGameUIController> ui() const { return uiController; }
    Ref<IDropManager> drops() const { return dropManager; }
    Ref<IEnemiesManager> enemies() const { return enemiesManager; }
    Ref<ILevelEntitiesManager> entities() const { return levelEntitiesManager; }
    Ref<ITerrainPartsManager> terrain() const { return terrainPartsManager; }

private:
    Ref<IGameController> gameController;
    Ref<IQuestsManager> questsManager;
    Ref<IGameUIController> uiController;
    Ref<IDropManager> dropManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    Ref<ITerrainPartsManager> terrainPartsManager;
};

class NeighbourFakesTest : public ServicesTest {};

TEST_F(NeighbourFakesTest, FakesAreInjectedByTheirInterfaces) {
    TypeRegistry::Global().Register<NeighbourClient>("Test.NeighbourClient");
    // The fakes have to exist before StartRegistry, whose pass covers only what has been created
    // by then.
    FakeGameController& game = Add<FakeGameController>("Game");
    FakeQuestsManager& quests = Add<FakeQuestsManager>("Quests");
    FakeGameUIController& ui = Add<FakeGameUIController>("UI");
    FakeDropManager& drops = Add<FakeDropManager>("Drops");
    FakeEnemiesManager& enemies = Add<FakeEnemiesManager>("Enemies");
    FakeLevelEntitiesManager& entities = Add<FakeLevelEntitiesManager>("Entities");
    FakeTerrainPartsManager& terrain = Add<FakeTerrainPartsManager>("Terrain");
    StartRegistry();

    // The client arrives after the start-up pass, so its injection is asked for explicitly.
    NeighbourClient& client = Add<NeighbourClient>("Client");
    SystemsManager::InjectSystemsTo(client);
    // These are fatal asserts because the calls below dereference the same references: a null or
    // wrong one ends the test here.
    ASSERT_EQ(client.game().Get(), &game);
    ASSERT_EQ(client.quests().Get(), &quests);
    ASSERT_EQ(client.ui().Get(), &ui);
    ASSERT_EQ(client.drops().Get(), &drops);
    ASSERT_EQ(client.enemies().Get(), &enemies);
    ASSERT_EQ(client.entities().Get(), &entities);
    ASSERT_EQ(client.terrain().Get(), &terrain);

    client.game()->AddResource(DropType::Stars, 10);
    client.quests()->OnResourceGathered(DropType::Stars, 10);
    client.ui()->ChangeUIElementStates({UIElementName::theWayButton}, true);
    EXPECT_EQ(game.addedResources.size(), 1u);
    EXPECT_EQ(quests.events["OnResourceGathered"], 1);
    // Asserted before the indexing below, which would be undefined on an empty list; the one name
    // passed in gives one entry.
    ASSERT_EQ(ui.elementStates.size(), 1u);
    EXPECT_EQ(ui.elementStates[0].first, UIElementName::theWayButton);
    // Comparing the whole log also shows that this fake logged nothing else.
    EXPECT_EQ(quests.log.calls, std::vector<std::string>{"OnResourceGathered(Stars, 10)"});
    EXPECT_EQ(ui.log.calls, std::vector<std::string>{"ChangeUIElementStates(theWayButton, true)"});
}

}  // namespace
}  // namespace sky::test
