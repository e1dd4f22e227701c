#pragma once
// One phase of the tutorial's authored list. Only the name is authored; the
// helpers are the tutorial helpers of the loaded scenes that carry the same
// phase name, rebuilt by the service at each level load.
#include <any>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialPhaseName.h"

namespace sky {

class TutorialHelper;
class TutorialManager;
class Transform;

struct TutorialPhase {
    TutorialPhaseName phaseName = TutorialPhaseName::none;

    // Run time.
    std::vector<Ref<TutorialHelper>> helpers;
    Ref<TutorialManager> tutorialManager;  // set when the phase is first activated

    TutorialPhaseName PhaseName() const { return phaseName; }

    void Init() { helpers.clear(); }
    void AddHelper(TutorialHelper* helper);
    // Empties the list; a phase that knows the service also asks it to clear
    // the tap whitelist.
    void ClearHelpers();
    // Each live helper named like the phase, in list order: activated, then
    // its masks become the whitelist.
    void ActivateTutorialPhase(TutorialManager* manager);
    // Each live helper named like the phase is deactivated, then the
    // whitelist is cleared.
    void DeactivateTutorialPhase();
    void ShowQuestTarget();
    // Every live helper of the list, whatever its name.
    void OnTaskComplete(const std::any& taskParam);
    // The pointer of the first interact helper; empty without one.
    Ref<Transform> GetTargetTransform() const;

    static void Describe(TypeBuilder<TutorialPhase>& t) { t.Field("phaseName", &TutorialPhase::phaseName); }

private:
    // Live helpers named like the phase, as a snapshot (helpers may change the lists).
    std::vector<Ref<TutorialHelper>> OwnHelpers() const;
};

}  // namespace sky
