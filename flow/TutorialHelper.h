#pragma once
// Base of the scene components that carry what a tutorial phase shows and
// waits for. The tutorial service collects them by phase name after every
// level load and calls them when their phase starts, when its bound quest
// completes, when the quest hint button asks for the target and when any
// quest task completes. The base does nothing but remember the service.
#include <any>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialPhaseName.h"

namespace sky {

class TutorialManager;

class TutorialHelper : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TutorialHelper>& t);

    TutorialPhaseName tutorialPhaseName = TutorialPhaseName::none;

    TutorialPhaseName GetTutorialPhaseName() const { return tutorialPhaseName; }

    // The helper's phase was activated.
    virtual void ActivateTutorialHelper(TutorialManager* manager);
    // The phase's bound quest completed.
    virtual void OnPhaseDeactivate() {}
    // The quest hint button asks for the bound quest's target.
    virtual void ShowQuestTarget() {}
    // A quest task reached its amount (the event's own parameter, or empty).
    virtual void OnTaskComplete(const std::any& taskParam) { (void)taskParam; }

protected:
    Ref<TutorialManager> tutorialManager;
};

}  // namespace sky
