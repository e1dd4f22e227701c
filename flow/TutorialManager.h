#pragma once
// The tutorial service, a bean of "LoadingScene": a forward-only machine of
// the authored phases. A phase starts when a helper or a dialogue moves on,
// when a bound quest starts, when the first-launch intro ends or when a
// level load restarts the stored phase; the order in which phases may follow
// each other is the list's, not their numbers'. While a phase runs, the
// highlight masks under its last activated helper form the tap whitelist.
// The last phase started and whether its quest completed it are stored, so
// a run goes on where the previous one stopped; a wiped store (the
// progress-wiped channel) starts the tutorial over.
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/ITutorialManager.h"
#include "flow/QuestWithTutor.h"
#include "flow/TutorialPhase.h"

namespace sky {

class EventSO;
class IAdsManager;
class IGameController;
class IGameUIController;
class TutorialUIMask;

class TutorialManager : public MonoBehaviour, public virtual ITutorialManager {
public:
    static constexpr std::string_view LastTutorialPhasePrefsKey = "lastTutorialPhase";
    static constexpr std::string_view LastTutorialPhaseCompletionKey = "LastTutorialPhaseCompletion";
    // The highest phase value with the ad banner off.
    static constexpr int BannerOffUpTo = 50;

    static void Describe(TypeBuilder<TutorialManager>& t);

    // --- Settings (authored) -------------------------------------------------
    Ref<EventSO> levelLoaded;          // the level-ready channel
    Ref<EventSO> progressWipedEvent;   // raised right after the store was emptied
    std::vector<TutorialPhase> tutorialPhases;
    std::vector<QuestWithTutor> questWithTutors;
    TutorialPhaseName questStartPhase = TutorialPhaseName::showJoystickTutor;
    TutorialPhaseName firstTutorPhase = TutorialPhaseName::showJoystickTutor;

    // --- ITutorialManager ----------------------------------------------------
    bool IsFirstTutorialRunning() const override;
    bool IsTutorialRunning() const override;
    bool IsTutorialPhaseActive(TutorialPhaseName tutorialPhaseName) const override;
    bool IsControlTutorialRunning() const override;
    bool IsLevelHintsEnabled() const override;
    bool IsTapAvailableOnPoint(const Vector2& screenPoint) const override;
    bool IsTapAvailableOnElement(UIElementName elementName) const override;
    void ActivateTutorialPhase(TutorialPhaseName phaseName) override;
    void FindUIMasksInHelper(TutorialHelper* tutorialHelper) override;
    void ClearUIMasks() override;
    void OnQuestComplete(QuestInfo* currentQuestInfo) override;
    void OnQuestStarted(QuestInfo* currentQuestInfo) override;
    Ref<QuestInfo> GetCurrentQuestWithTutor() const override { return ongoingQuestWithTutor; }
    TutorialPhaseName GetCurrentTutorialPhase() const override { return currentTutorialPhase; }
    bool TryPointAtQuestTarget(QuestInfo* currentQuestInfo) override;
    void OnTaskComplete(const std::any& taskParam) override;
    Ref<Transform> GetCurrentQuestPointerPosition() const override;
    bool ConditionIsFulfilled() const override;

    // --- For the helpers -----------------------------------------------------
    // The game controller's loading flag (false without one).
    bool IsLevelLoadingStarted() const;
    // The whitelist's live masks, in the order found.
    std::vector<Ref<TutorialUIMask>> GetUIMasks() const;
    bool IsLastPhaseCompleted() const { return lastQuestPhaseWasComplete; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnProgressWiped();
    // The first phase of the list with this name (-1 when none).
    int IndexOfPhase(TutorialPhaseName phaseName) const;
    TutorialPhase* FindPhase(TutorialPhaseName phaseName);
    const TutorialPhase* FindPhase(TutorialPhaseName phaseName) const;
    const QuestWithTutor* FindBinding(const QuestInfo& quest) const;

    Ref<IGameUIController> uiController;
    Ref<IGameController> gameController;
    Ref<IAdsManager> adsManager;

    bool isInited = false;
    TutorialPhaseName currentTutorialPhase = TutorialPhaseName::none;
    bool lastQuestPhaseWasComplete = false;
    Ref<QuestInfo> ongoingQuestWithTutor;
    std::vector<Ref<TutorialUIMask>> tutorialUIMasks;
};

}  // namespace sky
