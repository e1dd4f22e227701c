/*
 * Launches the puzzle found at or above this object when the hero is inside the trigger.
 */
#include "world/PuzzleArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hero/PlayerController.h"
#include "world/PuzzleBase.h"

namespace sky {

void PuzzleArea::Describe(TypeBuilder<PuzzleArea>& t) {
    t.Base<MonoBehaviour>();
    t.Field("activatePuzzle", &PuzzleArea::activatePuzzle);
}

void PuzzleArea::Start() {
    wasActivated = false;
    puzzle = Ref<PuzzleBase>(GetComponentInParent<PuzzleBase>());
}

void PuzzleArea::OnTriggerStay(Collider& other) {
    if (wasActivated || !activatePuzzle) return;
    PuzzleBase* p = puzzle.Get();
    // Tested on each stay callback, so a puzzle already running at entry can still be launched
    // once it stops. The one-time flag is spent only by a real launch.
    if (!p || p->IsRunning() || !other.gameObject().GetComponent<PlayerController>()) return;
    p->LaunchPuzzle();
    wasActivated = true;
}

}  // namespace sky
