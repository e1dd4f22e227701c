// The enemies manager: registries and the HUD count, one kill per bot life,
// the radius query against the plain scan, the arc, nearest-first and
// line-of-sight rules of the searches, the lightning target, and the
// clear-outs.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Transform.h"
#include "framework/PoolSystem.h"
#include "tests/bots/BotsTestSupport.h"
#include "world/DamageActivator.h"

namespace sky::test {
namespace {

// Checks the enemies manager by building small scenes and reading back its lists, its search
// results, the recorded HUD calls and the logged events. The fixture boots the game before each
// test. Plain hittables are registered by hand through its helper, while bots join and leave the
// lists as they are switched on and off, so toggling a bot is also how the tests change the
// registries. Kills are read from the stored count and the event log. Searches work on current
// positions and health, so several tests move or kill a bot directly and query again without a
// step in between.
class EnemiesManagerTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
    }

    // The object is placed before the component is added and registered, so the manager first
    // meets the hittable at its final position. The returned reference lets a test set resistances
    // or the dead flag afterwards.
    TestHittable& Hittable(const std::string& name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        TestHittable& h = go.AddComponent<TestHittable>();
        enemies->RegisterHittable(&h);
        return h;
    }

    // A searcher at the origin facing +z.
    TestHittable& Searcher() { return Hittable("Searcher", Vector3::zero()); }

    // Turns a result into titles so that one comparison checks both the members and their order.
    // An empty reference becomes a visible entry instead of a crash, so a bot destroyed while
    // listed shows up in the failure text.
    static std::vector<std::string> Titles(const std::vector<Ref<PatrollingBot>>& bots) {
        std::vector<std::string> out;
        for (const Ref<PatrollingBot>& b : bots) out.push_back(b ? b->title : "<gone>");
        return out;
    }
};

// Bots are hittables too, so two bots give two entries in each list. Registration happens when a
// bot is enabled and once more at its start, and without the guard the sizes here would be 4.
TEST_F(EnemiesManagerTest, TheHudCountFollowsTheRegisteredBotsAndEveryAddIsGuarded) {
    PatrollingBot& a = Bot("A");
    PatrollingBot& b = Bot("B");
    Step();  // the starts register again
    EXPECT_EQ(enemies->ActiveEnemies().size(), 2u);
    EXPECT_EQ(ui->enemiesCount, 2);
    EXPECT_EQ(enemies->Hittables().size(), 2u);

    // Switching a living bot off takes it out of both lists at once, with no step needed.
    a.gameObject().SetActive(false);
    EXPECT_EQ(ui->enemiesCount, 1);
    EXPECT_EQ(enemies->Hittables().size(), 1u);
    enemies->UnregisterEnemy(&a, false);  // not registered: nothing removed, the count refreshed
    EXPECT_EQ(ui->log.Named("SetEnemiesCount").back(), "SetEnemiesCount(1)");
    a.gameObject().SetActive(true);
    // A returning bot is appended, not put back in its old place: A was first and now follows B.
    // Searches that keep registration order depend on this.
    EXPECT_EQ(Titles(enemies->ActiveEnemies()), (std::vector<std::string>{"B", "A"}));

    GameObject& go = GameObject::Create("Switch");
    DamageActivator& sw = go.AddComponent<DamageActivator>();
    enemies->RegisterDamageActivator(&sw);
    // The second call must change nothing, and neither must registering B again as a hittable. A,
    // B and the switch then make three hittables, because a switch joins that list along with its
    // own.
    enemies->RegisterDamageActivator(&sw);
    enemies->RegisterHittable(&b);
    EXPECT_EQ(enemies->DamageActivators().size(), 1u);
    EXPECT_EQ(enemies->Hittables().size(), 3u);
    // One call has to clear the switch from both lists, leaving the two bots as hittables.
    enemies->UnregisterDamageActivator(&sw);
    EXPECT_TRUE(enemies->DamageActivators().empty());
    EXPECT_EQ(enemies->Hittables().size(), 2u);
    EXPECT_EQ(StoredKills(), -100);  // no kill was counted
}

TEST_F(EnemiesManagerTest, ABotDisabledDeadCountsOnceWithItsTitleAndTheNewTotal) {
    // A count from an earlier session is the base: one kill must turn 4 into 5, in the store and
    // in the event.
    PlayerPrefs::SetInt(EnemiesManager::KilledEnemyCountName, 4);
    PatrollingBot& guard = Bot("Guard");
    PatrollingBot& walker = Bot("Walker");
    Step();
    walker.gameObject().SetActive(false);  // alive: only the count on the HUD
    EXPECT_EQ(StoredKills(), 4);
    EXPECT_TRUE(Events("enemy_killed").empty());

    // Health is set directly, with no hit and no dying state, so the kill can come only from the
    // bot being switched off with no health left.
    guard.currentHealth = 0;
    guard.gameObject().SetActive(false);  // the culler switches a dead bot off...
    guard.gameObject().SetActive(true);   // ...and on again before its removal
    guard.DeactivateBot();
    // By now the dead bot has been off, on and removed, three chances to count it. The total must
    // still have risen by one, and the HUD shows 0 because the walker is off as well.
    Step();
    EXPECT_EQ(StoredKills(), 5);
    EXPECT_EQ(Events("enemy_killed"), (std::vector<std::string>{"enemy_killed(enemies_count:int=5, enemy_name:string=Guard)"}));
    EXPECT_EQ(ui->enemiesCount, 0);
}

TEST_F(EnemiesManagerTest, ABotOffBeforeItsFirstStartIsNoKillAndOneBackAliveCanDieAgain) {
    PatrollingBot& early = Bot("Early");
    early.gameObject().SetActive(false);  // its start has not run: health is not set yet
    EXPECT_EQ(StoredKills(), -100);

    PatrollingBot& again = Bot("Again");
    Step();
    // The first of two deaths of the same object. Restored health at the next enabling is what
    // makes it a new life; in the previous test the bot came back on with 0 health and stayed
    // counted.
    again.currentHealth = 0;
    again.gameObject().SetActive(false);
    again.currentHealth = again.health;  // back from the pool, alive
    again.gameObject().SetActive(true);
    again.currentHealth = 0;
    again.gameObject().SetActive(false);
    // The stored value starts at 2 kills, not at -98: the -100 seen above is what the helper
    // reports while nothing has been stored.
    EXPECT_EQ(StoredKills(), 2);
    EXPECT_EQ(Events("enemy_killed").size(), 2u);
}

// Bots strewn over a square, a share of them dead; the indexed answer must
// be the plain scan's after moves, kills, departures and arrivals.
TEST_F(EnemiesManagerTest, TheRadiusQueryGivesThePlainScansAnswerOnSeededLayouts) {
    // Fixed seeds make a failing layout repeatable, and the trace adds the seed to the message.
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
        std::uniform_real_distribution<float> height(-1.0f, 3.0f);
        std::uniform_real_distribution<float> radius(0.0f, 12.0f);
        // Heights vary between -1 and 3 as well, so an answer that ignored the vertical distance
        // would differ from the scan near the edge of the sphere.
        auto somewhere = [&] { return Vector3(coord(rng), height(rng), coord(rng)); };
        std::vector<PatrollingBot*> bots;
        for (int i = 0; i < 120; ++i) bots.push_back(&Bot("Bot " + std::to_string(i), somewhere()));
        Step();
        // Runs 150 random queries and compares the ordered titles with the plain scan, which
        // serves as the reference. A failed assertion leaves just this lambda, so the first
        // mismatch ends the stage and the later stages still run.
        auto compare = [&](const char* stage) {
            SCOPED_TRACE(stage);
            for (int q = 0; q < 150; ++q) {
                const Vector3 from = somewhere();
                const float r = radius(rng);
                ASSERT_EQ(Titles(enemies->GetAliveEnemiesInRadius(from, r)),
                          Titles(enemies->ScanAliveEnemiesInRadius(from, r)))
                    << "from " << from.ToString() << " radius " << r;
            }
            // A bot exactly on the sphere is outside; a query around a bot finds it.
            PatrollingBot* probe = bots[5];
            // The query centre lies 3 units from the bot with a radius of 3. Adding the offset to
            // a random coordinate can round, so the distance may come out a hair off 3; comparing
            // with the scan asks only that both decide alike.
            const Vector3 at = probe->transform().position();
            EXPECT_EQ(Titles(enemies->GetAliveEnemiesInRadius(at + Vector3(3, 0, 0), 3.0f)),
                      Titles(enemies->ScanAliveEnemiesInRadius(at + Vector3(3, 0, 0), 3.0f)));
        };
        compare("first layout");
        // Forty bots move and seventeen die without the manager being told. An index that kept the
        // positions or health of the last query would give stale answers in the next comparison.
        for (int i = 0; i < 120; i += 3) bots[static_cast<std::size_t>(i)]->transform().SetPosition(somewhere());
        for (int i = 1; i < 120; i += 7) bots[static_cast<std::size_t>(i)]->currentHealth = 0;
        compare("moved and killed since the last query");
        // Eleven bots leave and six of them (2, 24, 46, 68, 90, 112) return at new places. They
        // now stand at the end of the registration order, which the indexed answer has to follow.
        for (int i = 2; i < 120; i += 11) bots[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
        for (int i = 2; i < 120; i += 22) {
            bots[static_cast<std::size_t>(i)]->transform().SetPosition(somewhere());
            bots[static_cast<std::size_t>(i)]->gameObject().SetActive(true);  // back, last in order
        }
        GameObject& parent = GameObject::Create("Carrier");
        // The bot's world position changes here without a call on its own transform, so the query
        // cannot rely on noticing direct moves.
        bots[4]->transform().SetParent(&parent.transform());
        parent.transform().SetPosition(Vector3(50, 0, 50));  // moved by its parent
        compare("departed, returned and carried");
        // The next seed needs an empty registry, or its layout would mix with this one. The
        // carrier goes last because bot 4 is still its child.
        for (PatrollingBot* b : bots) world->DestroyImmediate(&b->gameObject());
        world->DestroyImmediate(&parent);
    }
}

TEST_F(EnemiesManagerTest, TheRadiusQueryIsStrictKeepsRegistrationOrderAndSkipsTheDead) {
    // Far is registered before Near, so the expected order differs from the order by distance.
    // Edge sits at exactly 4, the radius used below, and must be left out.
    PatrollingBot& far = Bot("Far", Vector3(3.9f, 0, 0));
    PatrollingBot& near = Bot("Near", Vector3(1, 0, 0));
    PatrollingBot& edge = Bot("Edge", Vector3(0, 0, 4));
    PatrollingBot& dead = Bot("Dead", Vector3(0, 0, 1));
    Step();
    dead.currentHealth = 0;
    const std::vector<Ref<PatrollingBot>> found = enemies->GetAliveEnemiesInRadius(Vector3::zero(), 4.0f);
    EXPECT_EQ(Titles(found), (std::vector<std::string>{"Far", "Near"}));
    EXPECT_TRUE(enemies->GetAliveEnemiesInRadius(Vector3::zero(), 0.0f).empty());
    // A radius far beyond the scene must still be answered: Far, Near and Edge are found, and Dead
    // is skipped by health, not by distance.
    EXPECT_EQ(enemies->GetAliveEnemiesInRadius(Vector3::zero(), 1e9f).size(), 3u);
    (void)far, (void)near, (void)edge;
}

// One row of the arc table: where the target stands, the arc in degrees given to the search, and
// whether it should be found by a searcher at the origin facing +z.
struct ArcCase {
    const char* name;
    Vector3 at;
    float arc;
    bool found;
};

TEST_F(EnemiesManagerTest, TheArcSearchTableOverDirectionsAnglesAndTheSearchersOwnSpot) {
    TestHittable& owner = Searcher();
    PatrollingBot& bot = Bot("Target");
    Step();
    // The arc is compared with the angle off the facing itself, not with half of it: at 45
    // degrees, 40 misses and 50 finds. Up to 180 the target must also be strictly ahead, which
    // refuses one at 90 degrees and one on the searcher's own spot, where there is no direction.
    // Above 180 direction no longer matters.
    const ArcCase cases[] = {
        {"ahead, narrow arc", {0, 0, 5}, 10, true},
        {"ahead but 45 degrees aside, arc 40", {5, 0, 5}, 40, false},
        {"ahead but 45 degrees aside, arc 50", {5, 0, 5}, 50, true},
        {"beside, arc 180", {5, 0, 0}, 180, false},
        {"behind, arc 180", {0, 0, -5}, 180, false},
        {"behind, arc 181", {0, 0, -5}, 181, true},
        {"behind, arc 360", {0, 0, -5}, 360, true},
        {"on the searcher, arc 180", {0, 0, 0}, 180, false},
        {"on the searcher, arc 181", {0, 0, 0}, 181, true},
        {"at the distance limit", {0, 0, 8}, 90, false},
        {"just inside the limit", {0, 0, 7.99f}, 90, true},
    };
    // The search takes its position and its facing separately: the origin is passed as a point,
    // and this transform supplies the forward direction.
    Transform& reference = owner.transform();
    for (const ArcCase& c : cases) {
        bot.transform().SetPosition(c.at);
        const Ref<PatrollingBot> found = enemies->GetNearestAliveEnemy(nullptr, Vector3::zero(), &reference, c.arc, 8.0f);
        EXPECT_EQ(static_cast<bool>(found), c.found) << c.name;
    }
    // The owner's own bot is never its target, nor a dead one.
    EXPECT_FALSE(enemies->GetNearestAliveEnemy(&bot, Vector3(0, 0, -1), &reference, 360, 8.0f));
    // The bot still stands at 7.99, where the last row found it, and the arc is wider now, so
    // health alone explains the empty answer.
    bot.currentHealth = 0;
    EXPECT_FALSE(enemies->GetNearestAliveEnemy(nullptr, Vector3::zero(), &reference, 360, 8.0f));
}

TEST_F(EnemiesManagerTest, OnlyWallsBlockTheSightAndTheNearestVisibleOneWins) {
    TestHittable& owner = Searcher();
    // Hidden is 3 away with the wall at 1.5 between it and the searcher. Open is 5 away (3 and 4
    // along the axes), so it wins only if the nearer bot fails the sight test.
    PatrollingBot& hidden = Bot("Hidden", Vector3(0, 0, 3));
    PatrollingBot& open = Bot("Open", Vector3(3, 0, 4));
    Step();
    Block("Wall", Vector3(0, 0, 1.5f), Vector3(1, 2, 0.2f), "Wall");
    Block("Crate", Vector3(3, 0, 2), Vector3(1, 2, 0.2f), "Default");
    Block("Roof edge", Vector3(3, 0, 3), Vector3(1, 2, 0.2f), "Floor");
    const Ref<PatrollingBot> found = enemies->GetNearestAliveEnemy(nullptr, Vector3::zero(), &owner.transform(), 360, 20);
    EXPECT_EQ(found.Get(), &open);
    // With Open gone the search must return nothing and not fall back to the blocked bot.
    open.gameObject().SetActive(false);
    EXPECT_FALSE(enemies->GetNearestAliveEnemy(nullptr, Vector3::zero(), &owner.transform(), 360, 20));
    EXPECT_EQ(enemies->GetNearestAliveEnemy(Vector3::zero()).Get(), &hidden);  // no sight test here

    // The pairwise check should agree with the search: the target takes Hidden's place behind the
    // wall first, then Open's place in view.
    TestHittable& target = Hittable("Target", Vector3(0, 0, 3));
    EXPECT_FALSE(enemies->IsEnemyVisible(&owner, &target, 10));
    target.transform().SetPosition(Vector3(3, 0, 4));
    EXPECT_TRUE(enemies->IsEnemyVisible(&owner, &target, 10));
    EXPECT_FALSE(enemies->IsEnemyVisible(&owner, &target, 5));  // strictly closer than 5
}

TEST_F(EnemiesManagerTest, SwitchesAreFoundByTheirSchoolAndHittablesSkipTheResistantTheDeadAndTheOwner) {
    TestHittable& owner = Searcher();
    auto makeSwitch = [&](const char* name, MagicSchool school, const Vector3& at) -> DamageActivator& {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        DamageActivator& a = go.AddComponent<DamageActivator>();
        // The school is set before registration, so the switch is complete when the manager first
        // lists it.
        a.neededMagic = school;
        enemies->RegisterDamageActivator(&a);
        return a;
    };
    makeSwitch("Fire near", MagicSchool::Fire, Vector3(0, 0, 2));
    DamageActivator& frost = makeSwitch("Frost behind", MagicSchool::Frost, Vector3(0, 0, -3));
    makeSwitch("Frost far", MagicSchool::Frost, Vector3(0, 0, 6));
    // Both Frost switches are in range; the one behind is 3 away and the other 6. A full circle
    // takes the nearer, while an arc of 90 rules it out.
    EXPECT_EQ(enemies->GetNearestDamageActivator(&owner, MagicSchool::Frost, 360, 10).Get(), &frost);
    EXPECT_NE(enemies->GetNearestDamageActivator(&owner, MagicSchool::Frost, 90, 10).Get(), &frost);
    EXPECT_FALSE(enemies->GetNearestDamageActivator(&owner, MagicSchool::Poison, 360, 10));

    // The owner at 0, this one at 1 and the dead one at 1.5 are all nearer than the Fire switch at
    // 2. Each must be skipped for its own reason before the switch can be the answer, which also
    // shows that switches take part in the hittable search.
    TestHittable& resistant = Hittable("Resistant", Vector3(0, 0, 1));
    resistant.resists.insert(MagicSchool::Fire);
    TestHittable& dead = Hittable("Dead", Vector3(0, 0, 1.5f));
    dead.dead = true;
    const Ref<IHittable> hit = enemies->GetNearestHittable(&owner, MagicSchool::Fire, 360, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetTransform()->gameObject().name(), "Fire near");
}

TEST_F(EnemiesManagerTest, LightningTakesTheBestAlignedFromTheMuzzleNeverTwiceNorTheResistant) {
    TestPlayerController& hero = Hero();
    GameObject& muzzleObject = GameObject::Create("Muzzle", &hero.transform());
    Transform& muzzle = muzzleObject.transform();
    // Seen from the origin along +z, this one is about 27 degrees off at 3.35 units, Far ahead
    // about 1 degree off at 9. Shielded is dead ahead at 5 and would win on alignment if its
    // resistance were ignored.
    TestHittable& nearAside = Hittable("Near aside", Vector3(1.5f, 0, 3));
    TestHittable& farAhead = Hittable("Far ahead", Vector3(0.2f, 0, 9));
    TestHittable& behind = Hittable("Behind", Vector3(0, 0, -2));
    TestHittable& shielded = Hittable("Shielded", Vector3(0, 0, 5));
    shielded.resists.insert(MagicSchool::Electricity);
    (void)behind;

    std::vector<Ref<IHittable>> chain;
    Ref<IHittable> first = enemies->GetNearestToMuzzleLightingTarget(nullptr, 10, chain, &muzzle);
    EXPECT_EQ(first.Get(), &farAhead);  // not the nearest
    // The caller keeps the chain: a target is excluded from later jumps because it was added here.
    chain.push_back(first);
    Ref<IHittable> second = enemies->GetNearestToMuzzleLightingTarget(&farAhead, 10, chain, &muzzle);
    EXPECT_EQ(second.Get(), &nearAside);
    chain.push_back(second);
    // Jumps are measured from the muzzle: a short spread reaches nothing more.
    EXPECT_FALSE(enemies->GetNearestToMuzzleLightingTarget(&nearAside, 10, chain, &muzzle));
    // With the chain empty, Near aside can be hit again. It is 3.35 from the muzzle but about 6.1
    // from Far ahead, so a spread of 4 reaches it only when measured from the muzzle.
    chain.clear();
    EXPECT_EQ(enemies->GetNearestToMuzzleLightingTarget(&farAhead, 4, chain, &muzzle).Get(), &nearAside);

    game->hero = {};  // without a hero there is no "in front"
    EXPECT_FALSE(enemies->GetNearestToMuzzleLightingTarget(nullptr, 10, chain, &muzzle));
}

TEST_F(EnemiesManagerTest, ClearOutsWalkACopyPoolTheBotsAndCountNoKill) {
    TestHittable& prop = Hittable("Prop", Vector3(5, 0, 0));
    std::vector<PatrollingBot*> bots = {&Bot("A"), &Bot("B"), &Bot("C")};
    Step();
    // Parking a bot switches it off, and that removes it from the list being cleared. Walking the
    // live list could skip a neighbour, which three bots in a row would reveal.
    enemies->ResetState();
    EXPECT_TRUE(enemies->ActiveEnemies().empty());
    // The raw pointers stay usable because parked bots are kept, not destroyed.
    for (PatrollingBot* b : bots) EXPECT_TRUE(PoolSystem::Instance()->IsParked(*b)) << b->title;
    EXPECT_EQ(enemies->Hittables().size(), 1u);  // the prop stays
    EXPECT_EQ(enemies->Hittables()[0].Get(), &prop);

    std::vector<PatrollingBot*> more = {&Bot("D"), &Bot("E")};
    Step();
    // A wounded bot shows that pooling restores full health, so its next life does not begin at 3.
    more[0]->currentHealth = 3;
    enemies->DestroySpawnedEnemies();
    EXPECT_TRUE(enemies->ActiveEnemies().empty());
    for (PatrollingBot* b : more) {
        EXPECT_TRUE(PoolSystem::Instance()->IsParked(*b)) << b->title;
        EXPECT_FLOAT_EQ(b->currentHealth, b->health);
    }
    EXPECT_EQ(StoredKills(), -100);
    EXPECT_TRUE(Events("enemy_killed").empty());
}

TEST_F(EnemiesManagerTest, TheLevelCountTakesInactiveBotsAndPowerScalesEveryHittableInOrder) {
    Bot("A");
    // B is off and therefore not registered, yet the level count below must include it and put 2
    // on the HUD.
    Bot("B").gameObject().SetActive(false);
    Step();
    enemies->CountEnemiesOnLevel();
    EXPECT_EQ(enemies->GetLevelEnemiesCount(), 2);
    EXPECT_EQ(ui->enemiesCount, 2);

    TestHittable& h1 = Hittable("H1", Vector3::zero());
    TestHittable& h2 = Hittable("H2", Vector3::zero());
    enemies->ScaleHittablesPower(2);
    EXPECT_EQ(h1.log.Named("ScalePower"), (std::vector<std::string>{"ScalePower(2)"}));
    EXPECT_EQ(h2.log.Named("ScalePower"), (std::vector<std::string>{"ScalePower(2)"}));
    // A is the sole registered bot, so it is at index 0. It is scaled through the hittables list,
    // and doubling its 10 health raises the maximum and the current value together.
    const PatrollingBot& a = *enemies->ActiveEnemies()[0];
    EXPECT_FLOAT_EQ(a.maxHealth, 20);
    EXPECT_FLOAT_EQ(a.currentHealth, 20);
}

}  // namespace
}  // namespace sky::test
