/*
 * Runs one tutorial phase by passing activation, deactivation and the quest target request on to
 * the helpers that share its phase name, while task completion and the pointer lookup go over the
 * whole list. AddHelper fills the list and ActivateTutorialPhase stores the manager, which
 * deactivating and clearing later use to drop the UI masks.
 */
#include "flow/TutorialPhase.h"

#include "engine/core/WorldFind.h"
#include "flow/InteractTutorial.h"
#include "flow/TutorialHelper.h"
#include "flow/TutorialManager.h"

namespace sky {

std::vector<Ref<TutorialHelper>> TutorialPhase::OwnHelpers() const {
    std::vector<Ref<TutorialHelper>> out;
    for (const Ref<TutorialHelper>& h : helpers)
        if (h && h->GetTutorialPhaseName() == phaseName) out.push_back(h);
    return out;
}

void TutorialPhase::AddHelper(TutorialHelper* helper) {
    if (helper) helpers.emplace_back(helper);
}

void TutorialPhase::ClearHelpers() {
    helpers.clear();
    if (TutorialManager* manager = tutorialManager.Get()) manager->ClearUIMasks();
}

void TutorialPhase::ActivateTutorialPhase(TutorialManager* manager) {
    tutorialManager = Ref<TutorialManager>(manager);
    for (const Ref<TutorialHelper>& h : OwnHelpers()) {
        if (TutorialHelper* helper = h.Get()) helper->ActivateTutorialHelper(manager);
        // The reference is resolved again because the activation above may have ended the helper's
        // life. With a null manager helpers are still activated, but no masks are collected.
        if (TutorialHelper* helper = h.Get(); helper && manager) manager->FindUIMasksInHelper(helper);
    }
}

void TutorialPhase::DeactivateTutorialPhase() {
    for (const Ref<TutorialHelper>& h : OwnHelpers())
        if (TutorialHelper* helper = h.Get()) helper->OnPhaseDeactivate();
    // A phase never activated finds the service first.
    if (!tutorialManager) tutorialManager = Ref<TutorialManager>(FindObjectOfType<TutorialManager>(true));
    if (TutorialManager* manager = tutorialManager.Get()) manager->ClearUIMasks();
}

void TutorialPhase::ShowQuestTarget() {
    for (const Ref<TutorialHelper>& h : OwnHelpers())
        if (TutorialHelper* helper = h.Get()) helper->ShowQuestTarget();
}

void TutorialPhase::OnTaskComplete(const std::any& taskParam) {
    // Copied whole, so a helper that adds to or clears the list while handling the task cannot
    // invalidate this loop.
    const std::vector<Ref<TutorialHelper>> snapshot = helpers;
    for (const Ref<TutorialHelper>& h : snapshot)
        if (TutorialHelper* helper = h.Get()) helper->OnTaskComplete(taskParam);
}

Ref<Transform> TutorialPhase::GetTargetTransform() const {
    // No name filter here, unlike OwnHelpers; a null or differently typed helper fails the cast
    // and is passed over.
    for (const Ref<TutorialHelper>& h : helpers)
        if (const auto* interact = dynamic_cast<const InteractTutorial*>(h.Get())) return interact->GetPointerTransform();
    return {};
}

}  // namespace sky
