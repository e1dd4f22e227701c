/*
 * Runs the shared life of a puzzle: level loading, launch, win, loss and the texts shown for them.
 * Awake loads the level and then lets the derived class set itself up. A launch raises the running
 * flag, which the stand and the area check before launching; Win and Loss call the derived Clear
 * and lower it. The hero and the UI are looked up again when still unset.
 */
#include "world/PuzzleBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"
#include "world/PuzzleActivator.h"

namespace sky {

const Color PuzzleBase::White{1.0f, 1.0f, 1.0f, 1.0f};
const Color PuzzleBase::Red{1.0f, 0.0f, 0.0f, 1.0f};

void PuzzleBase::Describe(TypeBuilder<PuzzleBase>& t) {
    t.Base<MonoBehaviour>();
    t.Field("puzzleName", &PuzzleBase::puzzleName).NotEmpty();
    t.Field("puzzleDescription", &PuzzleBase::puzzleDescription);
    t.Field("saveProgress", &PuzzleBase::saveProgress);
    t.Field("progressWipedEvent", &PuzzleBase::progressWipedEvent);
    t.Inject("gameUIController", &PuzzleBase::gameUIController);
    t.Method("ShowDescription", &PuzzleBase::ShowDescription);
}

void PuzzleBase::Awake() {
    // Loaded before InitPuzzle so that the derived set-up can already use the current level.
    LoadState();
    InitPuzzle();
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &PuzzleBase::OnProgressWiped);
}

void PuzzleBase::OnDestroy() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &PuzzleBase::OnProgressWiped);
}

void PuzzleBase::Start() {
    SystemsManager::InjectSystemsTo(this);
    Hero();
}

PlayerController* PuzzleBase::Hero() {
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    return playerController.Get();
}

// The name is part of the key: "Maze" is stored as "PuzzleState_Maze". Puzzles with equal names
// share one level, and renaming a puzzle starts it at 0.
void PuzzleBase::LoadState() { currentLevel = PlayerPrefs::GetInt(PuzzleStateKey + puzzleName, 0); }

void PuzzleBase::SaveState() const { PlayerPrefs::SetInt(PuzzleStateKey + puzzleName, currentLevel); }

// Nothing is written here. The next saved win counts up from 0 and stores 1.
void PuzzleBase::OnProgressWiped() { currentLevel = 0; }

void PuzzleBase::SetActivator(PuzzleActivator* activator) { puzzleActivator = Ref<PuzzleActivator>(activator); }

// A hero at the origin facing +z gives (0, 1.25, 2). It uses only the cached hero, and without one
// the point is 1.25 above the puzzle itself.
Vector3 PuzzleBase::HintPoint() const {
    const PlayerController* hero = playerController.Get();
    if (!hero) return transform().position() + Vector3::up() * HintsShowOffset.y;
    const Transform& t = hero->transform();
    return t.position() + t.forward() * HintsShowOffset.z + Vector3::up() * HintsShowOffset.y;
}

void PuzzleBase::ShowText(const std::string& text, const Vector3& at, const Color& color) {
    if (!gameUIController) SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowStatusText(text, at, color);
}

void PuzzleBase::ShowDescription() {
    if (!puzzleDescription.empty()) ShowText(puzzleDescription, HintPoint(), White);
}

void PuzzleBase::LaunchPuzzle() {
    isRunning = true;
    if (const PuzzleActivator* stand = puzzleActivator.Get())
        ShowText("PUZZLE ACTIVATED!", stand->transform().position(), White);
    // The delay leaves the launch text on screen before the description is shown.
    if (!puzzleDescription.empty()) Invoke(&PuzzleBase::ShowDescription, DescriptionDelay);
}

void PuzzleBase::Win() {
    ShowText("YOU WON!", HintPoint(), White);
    Clear();
    // With saveProgress off, neither the level in memory nor the stored one moves.
    if (saveProgress) {
        currentLevel += 1;
        SaveState();
    }
    isRunning = false;
    // Comes after the level change, because the stand's title reads the level and reward at this
    // moment.
    if (PuzzleActivator* stand = puzzleActivator.Get()) stand->RefreshState();
}

// The level and its stored value stay as they were, so the stand's title is not rebuilt.
void PuzzleBase::Loss() {
    Clear();
    isRunning = false;
    ShowText("YOU LOSE!", HintPoint(), Red);
}

}  // namespace sky
