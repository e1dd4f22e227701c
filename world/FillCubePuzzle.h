#pragma once
// The fill-cube puzzle: a wall of cubes, each of one magic school, that the
// hero fills with that school's spells against a countdown. A full cube
// bursts with its touching same-school neighbours (right, left, up, down;
// not onward), each destroyed cube pays destroyed - 1 coins (capped by the
// level) and is replaced from above; a wrong-school hit costs
// failTimePenalty seconds, at most once every 3 s. The run ends when the
// time is over ("TIME IS OVER!"); the stored level is never raised by it.
//
// Refills skip cells that never held a cube (a level with fewer cubes than
// cells). The stand announces the stored level's coin cap.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/CubePuzzleLevelInfo.h"
#include "world/FillCube.h"
#include "world/PuzzleBase.h"
#include "world/PuzzleCubeInfo.h"

namespace sky {

class IDropManager;
class IGameController;

class FillCubePuzzle : public PuzzleBase {
public:
    static void Describe(TypeBuilder<FillCubePuzzle>& t);

    static constexpr float PenaltyMinInterval = 3.0f;  // s between two punished wrong hits
    static constexpr float SuccessAnnounceInterval = 1.0f;
    static constexpr float MinLootDistance = 2.0f;  // m from the grid origin

    using Cell = std::pair<int, int>;  // (column, row)

    // Schools with their weights, in the level's order (the weighted pick
    // walks them in that order).
    struct SchoolWeights {
        using key_type = MagicSchool;
        using mapped_type = float;
        std::vector<std::pair<MagicSchool, float>> entries;
        auto begin() const { return entries.begin(); }
        auto end() const { return entries.end(); }
        bool empty() const { return entries.empty(); }
        float* Find(MagicSchool school);
    };

    std::vector<PuzzleCubeInfo> puzzleCubeInfos;
    std::vector<CubePuzzleLevelInfo> cubePuzzleLevelInfos;
    float cubesInterval = 2.1f;
    float failTimePenalty = 5.0f;
    Ref<Transform> cubesPlacement;

    using PuzzleBase::LaunchPuzzle;
    void LaunchPuzzle() override;
    void LaunchPuzzle(int level) override;
    int GetNextCurrencyReward() const override;

    // The level a launch without one picks: the last whose schools the hero
    // all owns, stopping at the first it does not; 0 when the first fails.
    int ChooseLevel() const;

    // The cube's same-school living neighbours die, right, left, up, down.
    void BurstNeighbours(FillCube* cube);
    // The cube went back to the pool: forgotten.
    void OnCubeReturned(FillCube* cube);

    // --- State (tests) -------------------------------------------------------------
    const std::vector<Ref<FillCube>>& SpawnedCubes() const { return spawnedCubes; }
    FillCube* CubeAt(int column, int row) const;
    bool HasCell(int column, int row) const { return cubesGrid.contains({column, row}); }
    const SchoolWeights& Weights() const { return magicCubeChances; }
    float TimeLeft() const { return puzzleTimeLeft; }
    int DestroyedCubes() const { return destroyedCubesCount; }
    const CubePuzzleLevelInfo* CurrentLevelInfo() const { return LevelAt(currentPuzzleLevel); }

protected:
    void InitPuzzle() override;
    void Clear() override;
    void Win() override;
    void Loss() override;
    void Start() override;
    void Update() override;

    const CubePuzzleLevelInfo* LevelAt(int level) const;
    FillCube* AddCube(MagicSchool school, int column, int row, float extraHeight);
    void AddCubes(int count);
    void OnWrongHit();
    void OnCubeDestroyed(FillCube* cube);
    void DropPayout(int payout);
    std::optional<Cell> CellOf(const FillCube* cube) const;

    Ref<IDropManager> dropManager;
    Ref<IGameController> gameController;
    std::map<MagicSchool, PrefabTemplate<FillCube>> puzzleCubePrefabs;
    std::vector<Ref<FillCube>> spawnedCubes;
    std::map<Cell, Ref<FillCube>> cubesGrid;
    std::vector<std::pair<Ref<FillCube>, Cell>> cubesCoords;
    SchoolWeights magicCubeChances;
    int destroyedCubesCount = 0;
    float puzzleTimeLeft = 0.0f;
    float penaltyCD = 0.0f;
    float successAnnounceDelay = 0.0f;
    int currentPuzzleLevel = 0;  // index of the running level in cubePuzzleLevelInfos
};

}  // namespace sky
