#pragma once
// The tutorial service: a forward-only machine of named phases, and the tap
// whitelist (the highlight masks of the running phase) that the hub, the
// screens and the hero consult before they accept a tap. Implemented by the
// tutorial service of "LoadingScene". Operations in slot order; none
// reports a failure (a missing phase, binding or helper answers false or
// none).
#include <any>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "flow/IQuestCondition.h"
#include "flow/TutorialPhaseName.h"
#include "framework/IBean.h"
#include "ui/UIElementName.h"

namespace sky {

class QuestInfo;
class Transform;
class TutorialHelper;

class ITutorialManager : public virtual IBean, public IQuestCondition {
public:
    // The current phase is below solvePuzzleTutor (none included).
    virtual bool IsFirstTutorialRunning() const = 0;
    // The current phase is not none, findTheExit or TutorialIsOver.
    virtual bool IsTutorialRunning() const = 0;
    // The phase is the current one and not completed.
    virtual bool IsTutorialPhaseActive(TutorialPhaseName tutorialPhaseName) const = 0;
    // showJoystickTutor or lookAroundTutor, completed or not.
    virtual bool IsControlTutorialRunning() const = 0;
    // The hub's answer (its quest panel is shown).
    virtual bool IsLevelHintsEnabled() const = 0;
    // True with an empty whitelist, else when some mask holds the point (pixels).
    virtual bool IsTapAvailableOnPoint(const Vector2& screenPoint) const = 0;
    // True with an empty whitelist, else when some mask highlights the element.
    virtual bool IsTapAvailableOnElement(UIElementName elementName) const = 0;
    // Moves forward to a phase of the authored list; a move back is refused.
    virtual void ActivateTutorialPhase(TutorialPhaseName phaseName) = 0;
    // The whitelist becomes the masks under the helper (not during a load).
    virtual void FindUIMasksInHelper(TutorialHelper* tutorialHelper) = 0;
    virtual void ClearUIMasks() = 0;
    virtual void OnQuestComplete(QuestInfo* currentQuestInfo) = 0;
    virtual void OnQuestStarted(QuestInfo* currentQuestInfo) = 0;
    virtual Ref<QuestInfo> GetCurrentQuestWithTutor() const = 0;
    virtual TutorialPhaseName GetCurrentTutorialPhase() const = 0;
    // The bound phase's helpers show the quest's target; false without a binding.
    virtual bool TryPointAtQuestTarget(QuestInfo* currentQuestInfo) = 0;
    // A quest task reached its amount; the parameter is the event's own
    // (a name, a drop type...), passed on to every helper.
    virtual void OnTaskComplete(const std::any& taskParam) = 0;
    // The pointer of the current phase's first interact helper, or none.
    virtual Ref<Transform> GetCurrentQuestPointerPosition() const = 0;
};

}  // namespace sky
