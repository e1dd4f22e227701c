/*
 * Connects a puzzle to its stand: a text label and an interact button. Start registers the stand
 * with the puzzle, which lets the puzzle refresh the label after a win. The button is offered on
 * entering the trigger, and pressing it runs Activate, which launches the puzzle.
 */
#include "world/PuzzleActivator.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiFieldCodecs.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"
#include "world/PuzzleBase.h"

namespace sky {

void PuzzleActivator::Describe(TypeBuilder<PuzzleActivator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("interactIcon", &PuzzleActivator::interactIcon);
    t.Field("puzzle", &PuzzleActivator::puzzle).NotEmpty();
    t.Field("title", &PuzzleActivator::title);
    t.Inject("gameUIController", &PuzzleActivator::gameUIController);
}

void PuzzleActivator::Start() {
    SystemsManager::InjectSystemsTo(this);
    RefreshState();
    if (PuzzleBase* p = puzzle.Get()) p->SetActivator(this);
}

std::string PuzzleActivator::TitleText() const {
    const PuzzleBase* p = puzzle.Get();
    if (!p) return {};
    // The stored level is 0-based and shown one higher, so level 0 reads "Level 1". Without a
    // puzzle the text is empty, which blanks the label.
    return p->GetPuzzleName() + fmt::format("\nLevel {0}", p->GetCurrentLevel() + 1) +
           fmt::format("\n\nReward: {0} Coins", p->GetNextCurrencyReward());
}

void PuzzleActivator::RefreshState() {
    if (TextMesh3D* label = title.Get()) label->SetText(TitleText());
}

void PuzzleActivator::OnTriggerEnter(Collider& other) {
    const PuzzleBase* p = puzzle.Get();
    // Checked only at the moment of entry: if the puzzle ends while the hero stands here, the hero
    // must step out and in again to get the button.
    if (!p || p->IsRunning() || !other.gameObject().GetComponent<PlayerController>()) return;
    if (IGameUIController* ui = gameUIController.Get())
        ui->ShowInteractButton(Callback<>::Bind(this, &PuzzleActivator::Activate), "Activate puzzle", interactIcon,
                               false);
}

void PuzzleActivator::OnTriggerExit(Collider& other) {
    if (!other.gameObject().GetComponent<PlayerController>()) return;
    if (IGameUIController* ui = gameUIController.Get()) ui->HideInteractButton();
}

// The button is hidden here too, as the hero is usually still inside and no exit has hidden it.
void PuzzleActivator::Activate() {
    if (PuzzleBase* p = puzzle.Get()) p->LaunchPuzzle();
    if (IGameUIController* ui = gameUIController.Get()) ui->HideInteractButton();
}

}  // namespace sky
