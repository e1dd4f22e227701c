/*
 * Registers the authored phase name and, on activation, keeps the manager in a reference that
 * derived helpers can use.
 */
#include "flow/TutorialHelper.h"

#include "flow/TutorialManager.h"

namespace sky {

void TutorialHelper::Describe(TypeBuilder<TutorialHelper>& t) {
    t.Base<MonoBehaviour>();
    t.Field("tutorialPhaseName", &TutorialHelper::tutorialPhaseName);
}

void TutorialHelper::ActivateTutorialHelper(TutorialManager* manager) {
    tutorialManager = Ref<TutorialManager>(manager);
}

}  // namespace sky
