// The bot's lifecycle on the real gun bot body: what its enable, first
// start, disable and removal do with the services, the body's wiring, and
// the entity, speech and pool answers.
#include <gtest/gtest.h>

#include "bots/BotCanvas.h"
#include "bots/BotGun.h"
#include "bots/DialogCanvas.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/RagDoll.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Text.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// Runs a bot made from the gun body prefab through its first start, a disable and re-enable, its
// removal, and the answers it gives about name, level, visibility, speech and ragdoll. SetUp hangs
// the body under an object that carries the spawner and steps once, so each test begins after that
// first start. The tests then act on the bot and read the effects from what the base fixture
// records, such as the active enemies, the entity log and the stored kills.
class PatrollingBotTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
        GameObject& level = GameObject::Create("Spawner");
        spawner = &level.AddComponent<PatrollingBotSpawner>();
        GameObject* go = Instantiate(std::string_view("prefabs/bots/BotBodyGun.json"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // bot without checking it again.
        ASSERT_NE(go, nullptr);
        go->transform().SetParent(&level.transform());
        bot = go->GetComponent<PatrollingBot>();
        ASSERT_NE(bot, nullptr);
        // Set before the step, so both schools are in place when the canvas list is filled; the
        // first test counts two children there.
        bot->magicResists = {MagicSchool::Frost, MagicSchool::Poison};
        Step();
    }

    // The log covers the whole test, SetUp included, so an expected 1 means that no further call
    // came after the earlier one.
    int EntityCalls(const char* name) const { return entities->log.Count(name); }

    PatrollingBotSpawner* spawner = nullptr;
    PatrollingBot* bot = nullptr;
};

TEST_F(PatrollingBotTest, TheFirstStartFillsHealthArmsTheGunAndWiresTheBody) {
    EXPECT_FLOAT_EQ(bot->maxHealth, bot->health);
    EXPECT_FLOAT_EQ(bot->currentHealth, bot->health);
    ASSERT_NE(bot->botGun.Get(), nullptr);
    EXPECT_FLOAT_EQ(bot->botGun->DamageModifier(), 1.0f);
    EXPECT_FALSE(bot->botGun->AbleToShoot());  // a full delay before the first shot
    EXPECT_EQ(bot->patrollingBotSpawner.Get(), spawner);
    EXPECT_TRUE(bot->ragdoll->IsValid());
    EXPECT_FALSE(bot->IsInRagdoll());
    EXPECT_TRUE(bot->IsDraggable());  // a ragdoll: draggable until its resistance clock runs
    EXPECT_FALSE(bot->botCanvas->gameObject().activeSelf());  // hidden until hurt
    EXPECT_EQ(bot->botCanvas->resistsList->childCount(), 2);
    EXPECT_EQ(bot->botCanvas->lvlLAbel->text(), "1");
    EXPECT_EQ(enemies->ActiveEnemies().size(), 1u);
    EXPECT_EQ(EntityCalls("RegisterLevelEntity"), 1);
    EXPECT_EQ(bot->GetHitPivot()->gameObject().name(), "HitPivot");
    EXPECT_EQ(bot->GetPointerAnchor(), &bot->botCanvas->transform());
    EXPECT_EQ(bot->meshes.size(), 13u);
}

TEST_F(PatrollingBotTest, SwitchedOffAndOnItLeavesAndRejoinsTheManagerButNotTheEntityRegistry) {
    bot->gameObject().SetActive(false);
    EXPECT_TRUE(enemies->ActiveEnemies().empty());
    EXPECT_EQ(EntityCalls("UnregisterLevelEntity"), 1);
    // Compare the 1 after the removal below: merely switching the bot off is not stored as a kill.
    EXPECT_EQ(StoredKills(), -100);
    bot->gameObject().SetActive(true);
    EXPECT_EQ(enemies->ActiveEnemies().size(), 1u);
    EXPECT_EQ(EntityCalls("RegisterLevelEntity"), 1);
    EXPECT_FALSE(bot->botCanvas->gameObject().activeSelf());

    // The health drops to -1 within this call, but leaving the manager and storing the kill are
    // checked only after the next step.
    bot->DeactivateBot();
    EXPECT_FLOAT_EQ(bot->currentHealth, -1.0f);
    Step();
    EXPECT_TRUE(enemies->ActiveEnemies().empty());
    EXPECT_EQ(StoredKills(), 1);
    EXPECT_EQ(Events("enemy_killed"), (std::vector<std::string>{"enemy_killed(enemies_count:int=1, enemy_name:string=Gunner)"}));
}

TEST_F(PatrollingBotTest, FriendlyAndHiddenBotsAndTheirAnswers) {
    PatrollingBot& friendly = Bot("Friend", Vector3(3, 0, 0), [](PatrollingBot& b) {
        b.isFriendly = true;
        b.telekinesisResistance = 2;
        b.botLevel = 3;
    });
    PatrollingBot& hidden = Bot("Hidden", Vector3(6, 0, 0), [](PatrollingBot& b) { b.isVisible = false; });
    Step();
    EXPECT_FALSE(friendly.IsDraggable());
    EXPECT_EQ(friendly.GetEntityLevel(), 3);
    EXPECT_FALSE(hidden.gameObject().activeSelf());  // shown by a quest later
    EXPECT_FALSE(hidden.IsVisibleForPlayer());
    hidden.SetVisibleForPlayer(true);
    EXPECT_TRUE(hidden.gameObject().activeSelf());
    EXPECT_EQ(hidden.GetPointerAnchor(), &hidden.transform());  // no canvas: its own transform
    friendly.SetVisibleForPlayer(false);  // a visible bot only records true
    EXPECT_TRUE(friendly.IsVisibleForPlayer());
    EXPECT_TRUE(friendly.gameObject().activeSelf());

    bool without = false;
    EXPECT_EQ(friendly.GetRagdollPosition(without), Vector3::zero());
    EXPECT_TRUE(without);
    // The flag is still true from the friendly bot, so this call has to clear it itself.
    bot->GetRagdollPosition(without);
    EXPECT_FALSE(without);

    bot->ShowDialog(true, "Over here!");
    EXPECT_TRUE(bot->dialogCanvas->gameObject().activeSelf());
    EXPECT_EQ(bot->dialogCanvas->dialogText->text(), "Over here!");
    // An empty text selects the default plea, "Help!".
    bot->SetHelpBeggingState(true, "");
    EXPECT_EQ(bot->helpBeggingText, "Help!");
    // The number stays in the bot's and the object's names, while the entity name remains plain
    // "Gunner".
    bot->SetName("Gunner (3)");
    EXPECT_EQ(bot->GetName(), "Gunner (3)");
    EXPECT_EQ(bot->gameObject().name(), "Gunner (3)");
    EXPECT_EQ(bot->GetEntityName(), "Gunner");
}

}  // namespace
}  // namespace sky::test
