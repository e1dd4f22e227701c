/*
 * Runs a timed puzzle on a grid of cubes: a launch lays out a level, each burst pays and refills,
 * and Update counts the time down until Win clears the board. Cubes report through the callbacks
 * bound in AddCube. cubesGrid maps cells to cubes and keeps emptied cells as null references,
 * cubesCoords maps unburst cubes back to their cells, and spawnedCubes also holds bursting cubes
 * until they return to the pool. InitPuzzle has to fill puzzleCubePrefabs before a launch, or
 * AddCube finds no template.
 */
#include "world/FillCubePuzzle.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "flow/DropType.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "framework/MathHelper.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

namespace {

// Any later hand-out may be a cube that another holder still counts; three
// refused in a row give up on the cell.
constexpr int kHandOutTries = 3;

}  // namespace

void FillCubePuzzle::Describe(TypeBuilder<FillCubePuzzle>& t) {
    t.Base<PuzzleBase>();
    t.Field("puzzleCubeInfos", &FillCubePuzzle::puzzleCubeInfos).NotEmpty();
    t.Field("cubePuzzleLevelInfos", &FillCubePuzzle::cubePuzzleLevelInfos).NotEmpty();
    t.Field("cubesInterval", &FillCubePuzzle::cubesInterval).Positive();
    t.Field("failTimePenalty", &FillCubePuzzle::failTimePenalty).NonNegative();
    t.Field("cubesPlacement", &FillCubePuzzle::cubesPlacement).NotEmpty();
    t.Inject("dropManager", &FillCubePuzzle::dropManager);
    t.Inject("gameController", &FillCubePuzzle::gameController);
    t.Check([](const FillCubePuzzle& p) {
        const auto& infos = p.puzzleCubeInfos;
        // InitPuzzle keys the templates by school and emplace keeps the first entry, so a second
        // listing would be dropped silently.
        for (std::size_t i = 0; i < infos.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (infos[i].magicSchool == infos[j].magicSchool)
                    return Refusal{fmt::format("puzzleCubeInfos[{}].MagicSchool", i), "must not list a school twice"};
        // AddCube returns null for a school without a template, and its cell would stay out of the
        // grid.
        for (std::size_t l = 0; l < p.cubePuzzleLevelInfos.size(); ++l) {
            const auto& schools = p.cubePuzzleLevelInfos[l].AvailableMagic;
            for (std::size_t s = 0; s < schools.size(); ++s) {
                const bool listed = std::any_of(infos.begin(), infos.end(), [&](const PuzzleCubeInfo& info) {
                    return info.magicSchool == schools[s];
                });
                if (!listed)
                    return Refusal{fmt::format("cubePuzzleLevelInfos[{}].AvailableMagic[{}]", l, s),
                                   "names a school without a cube template in puzzleCubeInfos"};
            }
        }
        return Refusal{};
    });
}

// Points into entries, so the caller can change the weight in place; the pointer is good only
// until entries changes. Null for a school that is not listed.
float* FillCubePuzzle::SchoolWeights::Find(MagicSchool school) {
    for (auto& [s, w] : entries)
        if (s == school) return &w;
    return nullptr;
}

// --- Set-up --------------------------------------------------------------------------

void FillCubePuzzle::InitPuzzle() {
    // Emptied first because emplace does not overwrite an existing key.
    puzzleCubePrefabs.clear();
    for (const PuzzleCubeInfo& info : puzzleCubeInfos) puzzleCubePrefabs.emplace(info.magicSchool, info.cubePrefab);
}

void FillCubePuzzle::Start() {
    PuzzleBase::Start();
    currentPuzzleLevel = std::min(currentLevel, static_cast<int>(cubePuzzleLevelInfos.size()) - 1);
}

const CubePuzzleLevelInfo* FillCubePuzzle::LevelAt(int level) const {
    if (cubePuzzleLevelInfos.empty()) return nullptr;
    const int last = static_cast<int>(cubePuzzleLevelInfos.size()) - 1;
    // A level out of range takes the nearest end: of 3 levels, 7 gives index 2 and -1 gives 0.
    return &cubePuzzleLevelInfos[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

int FillCubePuzzle::GetNextCurrencyReward() const {
    const CubePuzzleLevelInfo* level = LevelAt(currentLevel);
    return level ? level->MaxCurrencyReward : 0;
}

// --- Launch --------------------------------------------------------------------------

int FillCubePuzzle::ChooseLevel() const {
    const PlayerController* hero = nullptr;
    if (const IGameController* game = gameController.Get()) hero = game->GetPlayerController().Get();
    int chosen = 0;
    for (std::size_t l = 0; l < cubePuzzleLevelInfos.size(); ++l) {
        const auto& schools = cubePuzzleLevelInfos[l].AvailableMagic;
        const bool owned = hero && std::all_of(schools.begin(), schools.end(),
                                               [hero](MagicSchool s) { return hero->HasSpell(s); });
        // Stops at the first level with a spell the hero lacks, even if a later one would pass:
        // with levels 0 and 1 owned and 2 not, the result is 1. Without a hero it is 0.
        if (!owned) break;
        chosen = static_cast<int>(l);
    }
    return chosen;
}

void FillCubePuzzle::LaunchPuzzle() {
    PuzzleBase::LaunchPuzzle();
    LaunchPuzzle(ChooseLevel());
}

void FillCubePuzzle::LaunchPuzzle(int level) {
    // Cubes of an earlier run start to dissolve here and are forgotten, so their later return does
    // not touch the new grid.
    Clear();
    destroyedCubesCount = 0;
    if (cubePuzzleLevelInfos.empty()) return;
    currentPuzzleLevel = std::clamp(level, 0, static_cast<int>(cubePuzzleLevelInfos.size()) - 1);
    const CubePuzzleLevelInfo& info = *LevelAt(currentPuzzleLevel);
    isRunning = true;
    int remaining = info.CubesCount;
    puzzleTimeLeft = info.TimeLength;
    penaltyCD = 0.0f;
    std::vector<int> columns;
    for (int c = 0; c < info.Width; ++c) columns.push_back(c);
    cubesGrid.clear();
    cubesCoords.clear();
    magicCubeChances.entries.clear();
    const float initial = 1.0f / static_cast<float>(info.AvailableMagic.size());
    for (MagicSchool s : info.AvailableMagic) magicCubeChances.entries.emplace_back(s, initial);
    for (int row = 0; row < info.Height; ++row) {
        std::vector<int> picked;
        // Fewer cubes than columns are left, so this row gets random columns. With 7 cubes and
        // Width 3, two full rows take 6 and the third row picks one column.
        if (remaining > 0 && remaining < info.Width)
            for (int k = 0; k < remaining; ++k) {
                const int index = Random::Range(0, static_cast<int>(columns.size()));
                picked.push_back(columns[static_cast<std::size_t>(index)]);
                // A drawn column leaves the list, so it can't be picked twice.
                columns.erase(columns.begin() + index);
            }
        for (int column = 0; column < info.Width; ++column) {
            // An empty list means a full row, where no column is passed over.
            if (!picked.empty() && std::find(picked.begin(), picked.end(), column) == picked.end()) continue;
            const MagicSchool school = MathHelper::GetRandomElement(magicCubeChances);
            // Multiplies the drawn school's weight by remaining / CubesCount, so a late draw
            // lowers it more: of 10 cubes, the first draw leaves the weight as it is and a draw
            // with 5 left halves it. Refills in AddCubes go on using the weights left here.
            if (float* weight = magicCubeChances.Find(school))
                *weight /= static_cast<float>(info.CubesCount) / static_cast<float>(remaining);
            AddCube(school, column, row, 0.0f);
            // Counts cells, not cubes: the number also drops when AddCube returned null.
            if (--remaining <= 0) return;
        }
    }
}

// --- Cubes ---------------------------------------------------------------------------

FillCube* FillCubePuzzle::AddCube(MagicSchool school, int column, int row, float extraHeight) {
    const auto found = puzzleCubePrefabs.find(school);
    Transform* placement = cubesPlacement.Get();
    if (found == puzzleCubePrefabs.end() || !found->second || !placement) return nullptr;
    // With an interval of 2, column 1 and row 3 give the offset (2, 6). It is local to the
    // placement, so turning or scaling the placement carries the whole grid with it.
    const Vector3 local = Vector3::right() * (cubesInterval * static_cast<float>(column)) +
                          Vector3::up() * (extraHeight + cubesInterval * static_cast<float>(row));
    const Vector3 position = placement->TransformPoint(local);
    FillCube* cube = nullptr;
    for (int attempt = 0; attempt < kHandOutTries && !cube; ++attempt) {
        FillCube* handed = PoolSystem::GetInstanceAtPosition(found->second, position, placement);
        if (!handed) return nullptr;
        // Recording one object twice would give it two cells, of which CellOf finds only the
        // first.
        const bool known = std::any_of(spawnedCubes.begin(), spawnedCubes.end(),
                                       [handed](const Ref<FillCube>& c) { return c.Get() == handed; });
        if (known) {
            // Refused: straight back, so it does not stand in play unowned.
            PoolSystem::ReturnToPool(handed);
            continue;
        }
        cube = handed;
    }
    if (!cube) return nullptr;
    // Set at each hand-out, since a reused cube can still carry the callbacks and owner of its
    // last use.
    cube->SetCallbacks(Callback<>::Bind(this, &FillCubePuzzle::OnWrongHit),
                       Callback<FillCube*>::Bind(this, &FillCubePuzzle::OnCubeDestroyed));
    cube->SetParentPuzzle(this);
    spawnedCubes.emplace_back(cube);
    // Overwrites the null reference a burst left in this cell; the matching cubesCoords entry was
    // erased then, so a new one is added.
    cubesGrid[{column, row}] = Ref<FillCube>(cube);
    cubesCoords.emplace_back(Ref<FillCube>(cube), Cell{column, row});
    return cube;
}

// Null both for a cell that was never filled and for one whose cube has burst.
FillCube* FillCubePuzzle::CubeAt(int column, int row) const {
    const auto it = cubesGrid.find({column, row});
    return it == cubesGrid.end() ? nullptr : it->second.Get();
}

std::optional<FillCubePuzzle::Cell> FillCubePuzzle::CellOf(const FillCube* cube) const {
    for (const auto& [c, cell] : cubesCoords)
        if (c.Get() == cube) return cell;
    return std::nullopt;
}

// Reaches one step to the four sides, not diagonally. The burst does not spread further, because
// the neighbours go through Die, and only GetDamage calls this method.
void FillCubePuzzle::BurstNeighbours(FillCube* cube) {
    const std::optional<Cell> cell = CellOf(cube);
    if (!cube || !cell) return;
    const Cell around[] = {{cell->first + 1, cell->second},
                           {cell->first - 1, cell->second},
                           {cell->first, cell->second + 1},
                           {cell->first, cell->second - 1}};
    // The neighbours are collected before the first Die, because each Die refills its cell at once
    // and a lookup made in between could find a new cube and burst that too.
    std::vector<Ref<FillCube>> same;
    for (const Cell& c : around)
        if (FillCube* next = CubeAt(c.first, c.second))
            if (next != cube && next->NeededMagicSchool() == cube->NeededMagicSchool()) same.emplace_back(next);
    for (const Ref<FillCube>& n : same)
        if (FillCube* next = n.Get()) next->Die();
}

void FillCubePuzzle::OnCubeReturned(FillCube* cube) {
    // References that have died are dropped in the same pass. After Clear there is nothing to
    // find, and the call does no harm.
    std::erase_if(spawnedCubes, [cube](const Ref<FillCube>& c) { return !c || c.Get() == cube; });
}

void FillCubePuzzle::OnCubeDestroyed(FillCube* cube) {
    const std::optional<Cell> cell = CellOf(cube);
    // A cube that has already burst, or belongs to a cleared board, has no cell any more, so it
    // pays nothing and brings no refill.
    if (!cell || !cubesGrid.contains(*cell)) return;
    // The cell is emptied but not erased, because AddCubes refills only cells that are still in
    // the grid.
    cubesGrid[*cell] = Ref<FillCube>();
    std::erase_if(cubesCoords, [cube](const auto& entry) { return entry.first.Get() == cube; });
    destroyedCubesCount += 1;
    const CubePuzzleLevelInfo* info = LevelAt(currentPuzzleLevel);
    // The first burst of a run pays 0, the second 1, the third 2, and so on up to
    // MaxCurrencyReward.
    const int payout = std::clamp(destroyedCubesCount - 1, 0, info ? info->MaxCurrencyReward : 0);
    if (payout > 0) DropPayout(payout);
    // A burst with neighbours comes through here several times in a row; the delay lets one text
    // through.
    if (successAnnounceDelay <= 0) {
        const int pick = Random::Range(0, static_cast<int>(SuccessTexts.size()));
        ShowText(SuccessTexts[static_cast<std::size_t>(pick)], HintPoint(), White);
        successAnnounceDelay = SuccessAnnounceInterval;
    }
    AddCubes(1);
}

void FillCubePuzzle::DropPayout(int payout) {
    IDropManager* drops = dropManager.Get();
    const Transform* placement = cubesPlacement.Get();
    const PlayerController* hero = playerController.Get();
    if (!drops || !placement || !hero) return;
    const Vector3 p = placement->position();
    const Vector3 h = hero->transform().position();
    const float d = (h - p).magnitude();
    // With the hero almost on the placement there is no direction to divide out, so the zero
    // vector is used.
    const Vector3 direction = d > 0.00001f ? (h - p) / d : Vector3::zero();
    // A quarter to half of the way to the hero, but no less than MinLootDistance: at d = 8 the
    // draw lies between 2 and 4 before that floor. The height comes from the hero, not from the
    // line between the two.
    const float distance = std::max(Random::Range(0.25f * d, 0.5f * d), MinLootDistance);
    const Vector3 point(p.x + direction.x * distance, h.y, p.z + direction.z * distance);
    drops->SpawnSingleLootOnPoint(DropType::SoftCurrency, point, payout, 0);
}

void FillCubePuzzle::AddCubes(int count) {
    const CubePuzzleLevelInfo* info = LevelAt(currentPuzzleLevel);
    if (!info) return;
    std::vector<int> columns;
    for (int c = 0; c < info->Width; ++c) columns.push_back(c);
    for (int k = 0; k < count; ++k) {
        MathHelper::Shuffle(columns);
        // The pass goes over the whole grid, so a cell that stayed empty because its hand-out was
        // refused gets another try at the next burst.
        for (int column : columns)
            for (int row = 0; row < info->Height; ++row) {
                const auto it = cubesGrid.find({column, row});
                // Cells that never held a cube are skipped.
                if (it == cubesGrid.end() || it->second) continue;
                // The extra height cancels the row, so new cubes appear at Height + 2 intervals
                // whatever their row: with Height 4 and row 1, 5 extra plus 1 make 6.
                AddCube(MathHelper::GetRandomElement(magicCubeChances), column, row,
                        cubesInterval * static_cast<float>(info->Height - row + 2));
            }
    }
}

void FillCubePuzzle::Clear() {
    // Remove only schedules the return, so spawnedCubes does not change during this loop. It also
    // skips the success callback, so clearing pays nothing and adds no cubes.
    for (const Ref<FillCube>& c : spawnedCubes)
        if (FillCube* cube = c.Get()) cube->Remove();
    spawnedCubes.clear();
    cubesGrid.clear();
    cubesCoords.clear();
}

// --- Hits, time and the end ------------------------------------------------------------

void FillCubePuzzle::OnWrongHit() {
    // Wrong hits that follow within PenaltyMinInterval cost nothing, so a stream of them is
    // charged once per interval.
    if (penaltyCD > 0) return;
    Loss();
    penaltyCD = PenaltyMinInterval;
}

void FillCubePuzzle::Loss() {
    puzzleTimeLeft -= failTimePenalty;
    // A penalty can end the run by itself: with 4 s left and a penalty of 5, the time falls to -1
    // and the end text replaces the penalty text.
    if (puzzleTimeLeft <= 0) {
        Win();
        return;
    }
    // Rounded up for display only: a penalty of 2.5 reads as 3 while 2.5 s are taken.
    ShowText(fmt::format("WRONG SPELL! -{0} sec.", static_cast<long long>(std::ceil(failTimePenalty))), HintPoint(),
             Red);
}

void FillCubePuzzle::Win() {
    ShowText("TIME IS OVER!", HintPoint(), White);
    Clear();
    if (IGameUIController* ui = gameUIController.Get()) ui->RestoreQuestInfo();
    isRunning = false;
    // Leaves exactly 0 instead of a negative rest, which keeps Update from running the clock or
    // ending the run again.
    puzzleTimeLeft = 0.0f;
}

void FillCubePuzzle::Update() {
    const float dt = Time::deltaTime();
    // The time left, not isRunning, decides whether the clock runs.
    if (puzzleTimeLeft > 0) {
        if (IGameUIController* ui = gameUIController.Get())
            ui->ShowForcedQuestText("Time left: " + MathHelper::ToShortenedTimeString(puzzleTimeLeft));
        puzzleTimeLeft -= dt;
        if (puzzleTimeLeft <= 0) Win();
    }
    // Both delays run outside the clock test, so they also expire after the run has ended.
    if (penaltyCD > 0) penaltyCD -= dt;
    if (successAnnounceDelay > 0) successAnnounceDelay -= dt;
}

}  // namespace sky
