// The neighbouring services' interfaces are complete enough to implement:
// fakes of the game controller, the quest service and the UI hub are
// injected by interface into a component of a later scene.
#include "framework/SystemsManager.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeQuestsManager.h"

namespace sky::test {
namespace {

class NeighbourClient : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<NeighbourClient>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("gameController", &NeighbourClient::gameController);
        t.Inject("questsManager", &NeighbourClient::questsManager);
        t.Inject("uiController", &NeighbourClient::uiController);
    }
    Ref<IGameController> game() const { return gameController; }
    Ref<IQuestsManager> quests() const { return questsManager; }
    Ref<IGameUIController> ui() const { return uiController; }

private:
    Ref<IGameController> gameController;
    Ref<IQuestsManager> questsManager;
    Ref<IGameUIController> uiController;
};

class NeighbourFakesTest : public ServicesTest {};

TEST_F(NeighbourFakesTest, FakesAreInjectedByTheirInterfaces) {
    TypeRegistry::Global().Register<NeighbourClient>("Test.NeighbourClient");
    FakeGameController& game = Add<FakeGameController>("Game");
    FakeQuestsManager& quests = Add<FakeQuestsManager>("Quests");
    FakeGameUIController& ui = Add<FakeGameUIController>("UI");
    StartRegistry();

    NeighbourClient& client = Add<NeighbourClient>("Client");
    SystemsManager::InjectSystemsTo(client);
    ASSERT_EQ(client.game().Get(), &game);
    ASSERT_EQ(client.quests().Get(), &quests);
    ASSERT_EQ(client.ui().Get(), &ui);

    client.game()->AddResource(DropType::Stars, 10);
    client.quests()->OnResourceGathered(DropType::Stars, 10);
    client.ui()->ChangeUIElementStates({UIElementName::theWayButton}, true);
    EXPECT_EQ(game.addedResources.size(), 1u);
    EXPECT_EQ(quests.events["OnResourceGathered"], 1);
    ASSERT_EQ(ui.elementStates.size(), 1u);
    EXPECT_EQ(ui.elementStates[0].first, UIElementName::theWayButton);
}

TEST_F(NeighbourFakesTest, SharedEnumerationsKeepTheirStoredValuesAndNames) {
    EXPECT_EQ(EnumValue(DropType::Bag), 110);
    EXPECT_EQ(EnumValue(DropType::ThorSpell), 190);
    EXPECT_EQ(EnumValue(DropType::CapAmericaSpell), 200);
    EXPECT_EQ(EnumParse<DropType>("EndlessHealth"), DropType::EndlessHealth);
    EXPECT_EQ(EnumValue(PlayerUpgrade::None), -1);
    EXPECT_EQ(EnumName(PlayerUpgrade::MaxHP), "MaxHP");
    EXPECT_EQ(EnumValue(QuestTaskType::MoveTheCube), 280);
    EXPECT_EQ(EnumValue(UIElementName::levelHint), 200);
    EXPECT_EQ(EnumName(UIElementName::theWayButton), "theWayButton");
    EXPECT_EQ(EnumValue(ArrowPointerType::None), 9999);
    EXPECT_EQ(EnumValue(TemporaryBonusType::Debuff), 3);
}

}  // namespace
}  // namespace sky::test
