// The fill-cube puzzle: the launch layout and school weights, the level a
// launch picks, bursts with their payouts and refills, where coins land,
// wrong-school penalties, the countdown's end, the cubes' returns to the
// pool, and the stand and area that launch it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TextMesh3D.h"
#include "framework/EventSO.h"
#include "tests/world/WorldTestSupport.h"
#include "world/FillCube.h"
#include "world/FillCubePuzzle.h"
#include "world/PuzzleActivator.h"
#include "world/PuzzleArea.h"

namespace sky::test {
namespace {

using S = MagicSchool;

// Fixture with a floor, a hero and a puzzle whose grid starts at the world origin. The tests
// damage cubes directly and read the outcome from the grid and from the recorded loot, UI and
// quest calls.
class FillCubePuzzleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LoadLayerTable();
        BootWorld();
        GameObject& ground = GameObject::Create("Ground");
        // The box is 1 high, so centring it at -0.5 puts its top at y = 0.
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
        hero = &MakeHero(0.0f, Vector3(0, 0, 10));
        // Gives the trigger colliders of the stand and the area in the last test something to
        // touch; both are placed at the hero's position.
        hero->gameObject().AddComponent<BoxCollider>();
        game->hero = Ref<PlayerController>(hero);
    }

    // Width counts columns and height counts rows. The defaults are a cap of 3 coins for each
    // payout and a run of 60 s.
    static CubePuzzleLevelInfo Level(int width, int height, int cubes, std::vector<S> schools, int maxReward = 3,
                                     float time = 60.0f) {
        CubePuzzleLevelInfo l;
        l.Width = width;
        l.Height = height;
        l.CubesCount = cubes;
        l.AvailableMagic = std::move(schools);
        l.MaxCurrencyReward = maxReward;
        l.TimeLength = time;
        return l;
    }

    // Builds a puzzle named "Wall" with one cube prefab for each of the four schools. `more` runs
    // last so a test can override what is set here.
    FillCubePuzzle& Puzzle(std::vector<CubePuzzleLevelInfo> levels, const std::function<void(FillCubePuzzle&)>& more = {}) {
        FillCubePuzzle& p = Make<FillCubePuzzle>("Puzzle", Vector3::zero(), [&](FillCubePuzzle& q) {
            q.puzzleName = "Wall";
            for (const char* s : {"Fire", "Frost", "Electricity", "Poison"}) {
                PuzzleCubeInfo info;
                // The school's name serves both as the enum text and as part of the prefab's file
                // name, so it must match both; the parse result is dereferenced without a check.
                info.magicSchool = *EnumParse<MagicSchool>(s);
                info.cubePrefab = PrefabTemplate<FillCube>(
                    AssetDatabase::Load<Prefab>(std::string("prefabs/world/FillCube_") + s + ".json"));
                q.puzzleCubeInfos.push_back(info);
            }
            q.cubePuzzleLevelInfos = std::move(levels);
            // A child of a puzzle at the origin, so the cube positions checked in the tests are
            // also offsets within the grid.
            GameObject& placement = GameObject::Create("Placement", &q.transform());
            q.cubesPlacement = Ref<Transform>(&placement.transform());
            if (more) more(q);
        }, false);
        Step();
        return p;
    }

    // Live cubes by cell.
    static std::set<std::pair<int, int>> Cells(const FillCubePuzzle& p, const CubePuzzleLevelInfo& l) {
        // Asks the grid and not SpawnedCubes(), because that list also holds cubes that have burst
        // and not yet gone back to the pool.
        std::set<std::pair<int, int>> out;
        for (int c = 0; c < l.Width; ++c)
            for (int r = 0; r < l.Height; ++r)
                if (p.CubeAt(c, r)) out.insert({c, r});
        return out;
    }

    std::vector<std::string> LootAmounts() const {
        std::vector<std::string> out;
        for (const std::string& call : drops->log.Named("SpawnSingleLootOnPoint")) out.push_back(call);
        return out;
    }

    TestPlayerController* hero = nullptr;
};

TEST_F(FillCubePuzzleTest, SevenCubesOfThreeByThreeFillTwoRowsAndOneRandomCellOfTheThird) {
    // 7 cubes in rows of 3 make two full rows and one cube left over for the third.
    FillCubePuzzle& puzzle = Puzzle({Level(3, 3, 7, {S::Fire, S::Frost})});
    std::set<int> topColumns;
    // Twelve draws make a false failure unlikely: with three equally likely columns, all twelve
    // agree once in 3^11, or 177147, runs.
    for (int run = 0; run < 12; ++run) {
        puzzle.LaunchPuzzle(0);
        const auto cells = Cells(puzzle, *puzzle.CurrentLevelInfo());
        ASSERT_EQ(cells.size(), 7u);
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(cells.contains({c, 0}));
            EXPECT_TRUE(cells.contains({c, 1}));
        }
        // Six of the seven cells are the two full rows, so the seventh can only be in row 2.
        int top = -1;
        for (int c = 0; c < 3; ++c)
            if (cells.contains({c, 2})) top = c;
        topColumns.insert(top);
        const FillCube* cube = puzzle.CubeAt(top, 2);
        // Cells are 2.1 apart, which puts row 2 at a height of 4.2.
        EXPECT_NEAR(Vector3::Distance(cube->transform().position(), Vector3(2.1f * top, 4.2f, 0)), 0.0f, 1e-4f);
        Step(60);  // the cleared cubes go back to the pool
    }
    EXPECT_GT(topColumns.size(), 1u) << "the partial row's column is drawn";
}

TEST_F(FillCubePuzzleTest, EachPickDividesItsSchoolsWeightByCubesCountOverRemaining) {
    // A single row, so the column order is also the order in which the schools were picked.
    FillCubePuzzle& puzzle = Puzzle({Level(4, 1, 4, {S::Fire, S::Frost})});
    for (int run = 0; run < 6; ++run) {
        puzzle.LaunchPuzzle(0);
        // Two schools share the starting weight equally.
        float fire = 0.5f, frost = 0.5f;
        // The divisor is the cube count over the cubes still to place: 1, 4/3, 2 and 4. If all
        // four picks were Fire, its weight would fall from 0.5 to 0.5 / 10.667, about 0.047, while
        // Frost stayed at 0.5.
        const float divisors[] = {4.0f / 4.0f, 4.0f / 3.0f, 4.0f / 2.0f, 4.0f / 1.0f};
        for (int c = 0; c < 4; ++c) {
            // Follows the schools actually drawn and divides the weight of each pick, so the check
            // holds for any random outcome and needs no seed.
            float& w = puzzle.CubeAt(c, 0)->NeededMagicSchool() == S::Fire ? fire : frost;
            w /= divisors[c];
        }
        const auto& weights = puzzle.Weights().entries;
        ASSERT_EQ(weights.size(), 2u);
        EXPECT_EQ(weights[0].first, S::Fire);
        EXPECT_FLOAT_EQ(weights[0].second, fire);
        EXPECT_FLOAT_EQ(weights[1].second, frost);
        Step(60);
    }
}

TEST_F(FillCubePuzzleTest, ALaunchPlaysTheLastLevelWhoseSchoolsTheHeroOwnsUpToTheFirstItLacks) {
    // The schools the hero owns and the index of the level that should be chosen.
    struct Case {
        std::set<S> owned;
        int level;
    };
    // Level 0 is also the fallback for a hero who owns nothing. Fire, Frost and Poison stay at 0
    // because level 1 needs Electricity, and the search ends at that first gap.
    const Case cases[] = {
        {{}, 0}, {{S::Fire}, 0}, {{S::Fire, S::Frost}, 0}, {{S::Fire, S::Frost, S::Electricity}, 1},
        {{S::Fire, S::Frost, S::Electricity, S::Poison}, 2}, {{S::Fire, S::Frost, S::Poison}, 0},
    };
    FillCubePuzzle& puzzle = Puzzle({Level(3, 3, 9, {S::Fire, S::Frost}), Level(4, 3, 12, {S::Fire, S::Frost, S::Electricity}),
                                     Level(4, 4, 16, {S::Fire, S::Frost, S::Electricity, S::Poison})});
    for (const Case& c : cases) {
        hero->ownedSpells = c.owned;
        EXPECT_EQ(puzzle.ChooseLevel(), c.level) << c.owned.size() << " schools";
    }
    hero->ownedSpells = {S::Fire, S::Frost, S::Electricity};
    // Without an index the launch uses the chosen level, here level 1 with 4 x 3 cells.
    puzzle.LaunchPuzzle();
    EXPECT_EQ(puzzle.CurrentLevelInfo()->Width * puzzle.CurrentLevelInfo()->Height, 12);
    EXPECT_EQ(puzzle.SpawnedCubes().size(), 12u);
}

TEST_F(FillCubePuzzleTest, AFullCubeTakesItsSameSchoolNeighboursRightThenUpAndEachIsPaidAndRefilledInThatOrder) {
    // One school makes every cube a match, and the cap of 5 is high enough not to cut the payouts.
    FillCubePuzzle& puzzle = Puzzle({Level(2, 2, 4, {S::Fire}, 5)});
    puzzle.LaunchPuzzle(0);
    // The pointers are taken before the burst, since CubeAt() returns the refills afterwards.
    FillCube* corner = puzzle.CubeAt(0, 0);
    FillCube* right = puzzle.CubeAt(1, 0);
    FillCube* up = puzzle.CubeAt(0, 1);
    FillCube* diagonal = puzzle.CubeAt(1, 1);
    corner->GetDamage(10.0f, S::Fire, false);
    EXPECT_EQ(puzzle.DestroyedCubes(), 0) << "not full yet";
    // The damage adds up: 10 was too little, 35 in all fills the cube.
    corner->GetDamage(25.0f, S::Fire, false);
    EXPECT_EQ(puzzle.DestroyedCubes(), 3);
    // The diagonal cube touches both neighbours that burst and shares their school, yet it
    // survives: cubes taken along do not pass the burst on.
    EXPECT_EQ(puzzle.CubeAt(1, 1), diagonal) << "a diagonal cube is no neighbour";
    // The first destroyed pays nothing, then 1 and 2 coins.
    const auto loot = drops->log.Named("SpawnSingleLootOnPoint");
    ASSERT_EQ(loot.size(), 2u);
    // The coin amount is the second-last argument in the logged call, so the search text includes
    // the closing ", 0)" to avoid matching a coordinate.
    EXPECT_NE(loot[0].find(", 1, 0)"), std::string::npos) << loot[0];
    EXPECT_NE(loot[1].find(", 2, 0)"), std::string::npos) << loot[1];
    // Each destroyed cube's cell is refilled at once, so the refills follow
    // the payout order: right, up, the cube itself.
    const auto& spawned = puzzle.SpawnedCubes();
    // Four cubes from the launch plus three refills. The burst cubes are still listed while they
    // dissolve, so the refills sit at indices 4 to 6 in the order they were made.
    ASSERT_EQ(spawned.size(), 7u);
    EXPECT_EQ(puzzle.CubeAt(1, 0), spawned[4].Get());
    EXPECT_EQ(puzzle.CubeAt(0, 1), spawned[5].Get());
    EXPECT_EQ(puzzle.CubeAt(0, 0), spawned[6].Get());
    EXPECT_NE(puzzle.CubeAt(1, 0), right);
    EXPECT_NE(puzzle.CubeAt(0, 1), up);
    // A refill drops from two cell heights above the top row.
    EXPECT_NEAR(spawned[4]->transform().position().y, 2.1f * (2 + 2), 1e-3f);
    // Three cubes burst at once, yet only one text appears. Its wording is not fixed, so any of
    // the four is accepted.
    EXPECT_EQ(StatusTexts().size(), 1u) << "one praise a second at most";
    const std::string praise = StatusTexts()[0];
    EXPECT_TRUE(praise == "Cool!" || praise == "Good!" || praise == "Nice!" || praise == "Amazing!") << praise;
}

TEST_F(FillCubePuzzleTest, PayoutsGrowWithEachDestroyedCubeUpToTheCapAndLandTowardTheHeroAtItsHeight) {
    FillCubePuzzle& puzzle = Puzzle({Level(5, 1, 5, {S::Fire, S::Frost}, 3)});
    puzzle.LaunchPuzzle(0);
    // Collected first, because each death puts a refill into the cell and a later CubeAt() would
    // return that instead.
    std::vector<FillCube*> cubes;
    for (int c = 0; c < 5; ++c) cubes.push_back(puzzle.CubeAt(c, 0));
    // Die() takes no neighbours along, so this is five separate deaths whatever the schools.
    for (FillCube* cube : cubes) cube->Die();
    std::vector<int> paid;
    for (const std::string& call : drops->log.Named("SpawnSingleLootOnPoint")) {
        // The amount lies between the last ", 0)" and the comma before it; searching back from end
        // - 1 finds that comma, and + 2 skips the comma and the space.
        const auto end = call.rfind(", 0)");
        paid.push_back(std::stoi(call.substr(call.rfind(", ", end - 1) + 2)));
    }
    // Five deaths give four payouts: none for the first, then 1, 2 and 3, and a fourth coin cut
    // off by the cap.
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3, 3}));

    // A hero position and the range in which the coins must land. The distance is random, so x has
    // bounds, while y must equal the hero's height.
    struct Case {
        const char* what;
        Vector3 hero;
        float minX, maxX;  // along the grid origin's offset to the hero
        float y;
    };
    // Coins land a quarter to half of the way to the hero, so 2.5 to 5 m of 10. At 4 m that would
    // be 1 to 2 m, and the 2 m minimum leaves exactly 2. The hero at (6, 8, 0) is also 10 m away,
    // but only 0.6 of the direction is horizontal, giving x from 1.5 to 3.
    const Case cases[] = {
        {"10 m away", Vector3(10, 0, 0), 2.5f, 5.0f, 0.0f},
        {"4 m away: at least 2 m", Vector3(4, 0, 0), 2.0f, 2.0f, 0.0f},
        {"higher up: only the horizontal part", Vector3(6, 8, 0), 0.6f * 2.5f, 0.6f * 5.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->transform().SetPosition(c.hero);
        // Repeated because the landing distance is drawn anew for each payout.
        for (int i = 0; i < 20; ++i) {
            drops->log.calls.clear();
            puzzle.LaunchPuzzle(0);
            // The first death of a run pays nothing, so a second one is needed to get exactly one
            // loot call.
            puzzle.CubeAt(0, 0)->Die();
            puzzle.CubeAt(1, 0)->Die();
            const auto calls = drops->log.Named("SpawnSingleLootOnPoint");
            ASSERT_EQ(calls.size(), 1u);
            float x, y, z;
            // Reads only the position and ignores the rest of the call; a result of 3 means all
            // three coordinates were found.
            ASSERT_EQ(std::sscanf(calls[0].c_str(), "SpawnSingleLootOnPoint(SoftCurrency, %f, %f, %f", &x, &y, &z), 3);
            EXPECT_GE(x, c.minX - 1e-4f);
            EXPECT_LE(x, c.maxX + 1e-4f);
            EXPECT_FLOAT_EQ(y, c.y);
            EXPECT_NEAR(z, 0.0f, 1e-4f);
        }
    }
}

TEST_F(FillCubePuzzleTest, AWrongSchoolCostsThePenaltyOnceInThreeSecondsAndEndsTheRunWhenItEatsTheTime) {
    struct Case {
        const char* what;
        float penalty;
        float timeLength;
        int wrongHits;  // one a frame
        float timeLeft;  // right after the hits
        std::vector<std::string> texts;
    };
    // 60 - 5 = 55, with the second hit inside the 3 s free of charge. With 4 s left the penalty of
    // 5 stops at 0 and the end text replaces the penalty text. A penalty of 2.5 is shown rounded
    // as 3, but 2.5 is what the clock loses.
    const Case cases[] = {
        {"two hits within 3 s", 5.0f, 60.0f, 2, 55.0f, {"WRONG SPELL! -5 sec."}},
        {"4 s left", 5.0f, 4.0f, 1, 0.0f, {"TIME IS OVER!"}},
        {"a penalty of 2.5 s", 2.5f, 60.0f, 1, 57.5f, {"WRONG SPELL! -3 sec."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillCubePuzzle& puzzle = Puzzle({Level(3, 1, 3, {S::Fire}, 3, c.timeLength)},
                                        [&](FillCubePuzzle& p) { p.failTimePenalty = c.penalty; });
        puzzle.LaunchPuzzle(0);
        // Leaves only the texts that the wrong hits cause.
        ui->statusTexts.clear();
        FillCube* cube = puzzle.CubeAt(0, 0);
        // No time is stepped between the hits or before the checks, so the clock shows the penalty
        // alone, without any countdown mixed in.
        for (int i = 0; i < c.wrongHits; ++i) cube->GetDamage(10.0f, S::Frost, false);
        EXPECT_NEAR(puzzle.TimeLeft(), c.timeLeft, 1e-4f);
        EXPECT_EQ(StatusTexts(), c.texts);
        EXPECT_EQ(puzzle.IsRunning(), c.timeLeft > 0);
        // The next row builds another puzzle under the same name, so this one is removed first and
        // given 60 steps to wind down.
        Destroy(&puzzle.gameObject());
        Step(60);
    }
}

TEST_F(FillCubePuzzleTest, TheCountdownUnderScriptedHitsEndsTheRunWithoutRaisingTheStoredLevel) {
    FillCubePuzzle& puzzle = Puzzle({Level(3, 2, 6, {S::Fire, S::Frost}, 3, 20.0f)});
    hero->ownedSpells = {S::Fire, S::Frost};
    puzzle.LaunchPuzzle();
    Step();
    // rfind with a start position of 0 can only match at the beginning, which makes this a
    // starts-with check.
    EXPECT_EQ(ui->forcedQuestText.rfind("Time left: ", 0), 0u) << ui->forcedQuestText;
    // 22 s outlast the 20 s run even without penalties. The hits carry on past the end, so the
    // checks below also show that they do not end the run a second time.
    for (int second = 0; second < 22; ++second) {
        // A right hit on the bottom-left cube, a wrong one on the next.
        if (FillCube* a = puzzle.CubeAt(0, 0)) a->GetDamage(40.0f, a->NeededMagicSchool(), false);
        // The level holds only Fire and Frost, so the other of the two is always wrong for this
        // cube. CubeAt() may return null, hence the check.
        if (FillCube* b = puzzle.CubeAt(1, 0))
            b->GetDamage(1.0f, b->NeededMagicSchool() == S::Fire ? S::Frost : S::Fire, false);
        StepSeconds(1.0f);
    }
    EXPECT_FALSE(puzzle.IsRunning());
    const std::vector<std::string> texts = StatusTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "TIME IS OVER!"), 1);
    EXPECT_EQ(ui->log.Count("RestoreQuestInfo"), 1);
    EXPECT_GT(puzzle.DestroyedCubes(), 0);
    // The key is the prefix plus the puzzle's name; running out of time must not create it.
    EXPECT_FALSE(PlayerPrefs::HasKey("PuzzleState_Wall"));
    // Leaves time for the last cubes to dissolve and go back.
    StepSeconds(1.5f);
    EXPECT_TRUE(puzzle.SpawnedCubes().empty());
    std::vector<FillCube*> live;
    // Pooled cubes still exist as inactive objects, so only the active ones count as still in
    // play.
    for (FillCube* cube : world->FindObjectsOfType<FillCube>())
        if (cube->gameObject().activeInHierarchy()) live.push_back(cube);
    EXPECT_TRUE(live.empty()) << "every cube went back to the pool";
}

TEST_F(FillCubePuzzleTest, ACubeGoesBackOnceThoughClearedWhileDissolvingAndStaysInPlayWhenHandedOutAgain) {
    // With a single cell each launch takes one cube, which makes it possible to follow a single
    // cube through the pool.
    FillCubePuzzle& puzzle = Puzzle({Level(1, 1, 1, {S::Fire})});
    puzzle.LaunchPuzzle(0);
    FillCube* first = puzzle.CubeAt(0, 0);
    first->GetDamage(40.0f, S::Fire, false);  // dies, refilled by a second cube
    FillCube* second = puzzle.CubeAt(0, 0);
    ASSERT_NE(second, first);
    StepSeconds(0.5f);
    // 0.5 s after its death the first cube is still dissolving, so the clear reaches a cube whose
    // return is already under way. That must not lead to a second return later.
    puzzle.LaunchPuzzle(0);  // the clear removes the dissolving cube too
    EXPECT_TRUE(first->IsReturnPending());
    // 1.1 s after the first cube's death, but only 0.6 s after the second was cleared.
    StepSeconds(0.6f);  // the first cube is back; the second still dissolves
    EXPECT_FALSE(first->gameObject().activeSelf());
    for (const Ref<FillCube>& c : puzzle.SpawnedCubes()) EXPECT_NE(c.Get(), first) << "a returned cube is forgotten";
    puzzle.LaunchPuzzle(0);  // the pool hands the first cube out again
    FillCube* reused = puzzle.CubeAt(0, 0);
    EXPECT_EQ(reused, first);
    // The launch also drops the cleared cubes from the list, leaving only the reused one.
    EXPECT_EQ(puzzle.SpawnedCubes().size(), 1u);
    // Long enough for a return left over from the cube's earlier life to fire; such a return would
    // switch off the cube now in play.
    StepSeconds(1.5f);
    EXPECT_TRUE(reused->gameObject().activeSelf()) << "no stale return takes it out of play";
    EXPECT_EQ(puzzle.CubeAt(0, 0), reused);
}

TEST_F(FillCubePuzzleTest, TheStandShowsItsTitleOffersTheLaunchAndTheAreaLaunchesOnce) {
    // The stored number is the level index: 1 means the second level, shown as "Level 2" with that
    // level's cap of 4 coins as the reward.
    PlayerPrefs::SetInt("PuzzleState_Wall", 1);
    FillCubePuzzle& puzzle = Puzzle({Level(3, 3, 9, {S::Fire, S::Frost}, 3), Level(4, 3, 12, {S::Fire}, 4)});
    GameObject& standObject = GameObject::Create("Stand");
    // Kept inactive until the puzzle and the title are set, so the stand does not go live without
    // them.
    standObject.SetActive(false);
    standObject.transform().SetPosition(Vector3(0, 0, 10));
    standObject.AddComponent<BoxCollider>().SetIsTrigger(true);
    PuzzleActivator& stand = standObject.AddComponent<PuzzleActivator>();
    stand.puzzle = Ref<PuzzleBase>(&puzzle);
    GameObject& label = GameObject::Create("Label", &standObject.transform());
    stand.title = Ref<TextMesh3D>(&label.AddComponent<TextMesh3D>());
    standObject.SetActive(true);
    Step(2);
    EXPECT_EQ(stand.title->text(), "Wall\nLevel 2\n\nReward: 4 Coins");
    EXPECT_EQ(ui->interactTitle, "Activate puzzle") << "the hero stands at it";
    ASSERT_TRUE(ui->interactShown);
    ui->TapInteract();
    // The tap starts the puzzle and also withdraws the offer, though the hero has not moved.
    EXPECT_TRUE(puzzle.IsRunning());
    EXPECT_FALSE(ui->interactShown);
    EXPECT_EQ(StatusTexts().front(), "PUZZLE ACTIVATED!");
    // The text appears at the stand, not at the puzzle.
    EXPECT_EQ(ui->statusTexts.front().point, standObject.transform().position());

    // An area launches its puzzle once a scene load, and only while idle.
    GameObject& areaObject = GameObject::Create("Area", &puzzle.transform());
    // The area is only made a child of the puzzle, and no reference is set on it. It too is
    // assembled while inactive.
    areaObject.SetActive(false);
    areaObject.transform().SetPosition(Vector3(0, 0, 10));
    areaObject.AddComponent<BoxCollider>().SetIsTrigger(true);
    PuzzleArea& area = areaObject.AddComponent<PuzzleArea>();
    areaObject.SetActive(true);
    // 50 s into a 60 s run, with the hero inside the area the whole time.
    StepSeconds(50.0f);
    EXPECT_FALSE(area.WasActivated()) << "not while the puzzle runs";
    // At 62 s the first run has ended and the area launches the next one without the hero having
    // to step out and in again.
    StepSeconds(12.0f);  // the first run is over
    EXPECT_TRUE(area.WasActivated());
    EXPECT_TRUE(puzzle.IsRunning());
    // The second run also ends, and the hero still standing in the area does not start a third.
    StepSeconds(62.0f);
    EXPECT_FALSE(puzzle.IsRunning()) << "the area launches once";
}

}  // namespace
}  // namespace sky::test
