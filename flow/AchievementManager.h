#pragma once
// The achievement service, a bean of "LoadingScene". Every event the quest
// service passes on advances the matching task of every tier of every chain
// at once; a tier that becomes complete lights the HUD's indicator and is
// reported, once. Progress is one JSON record under "achievementsState",
// written through after every change (once per event, whatever number of
// tiers it touched). It grants nothing: the achievements screen takes the
// rewards and moves a chain on.
//
// Stored lists of another length than their tier's tasks are padded with
// zeros or cut; an unreadable record is logged, kept as
// "achievementsState.bak" and replaced by fresh states. After a wipe of the
// whole store (the progress-wiped channel) every tier starts again at zero.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/AchievementsState.h"
#include "flow/IAchievementManager.h"

namespace sky {

class AchievementInfo;
class AnalyticsManager;
class EventSO;
class IGameUIController;

class AchievementManager : public MonoBehaviour, public virtual IAchievementManager {
public:
    static constexpr std::string_view AchievementsSavesPrefsKey = "achievementsState";

    static void Describe(TypeBuilder<AchievementManager>& t);

    // Authored: the first tier of every chain, in display order.
    std::vector<Ref<AchievementInfo>> availableAchievements;
    Ref<EventSO> progressWipedEvent;  // raised after the whole store was deleted

    // --- IAchievementManager -------------------------------------------------
    const std::vector<Ref<AchievementInfo>>& GetAchievements() const override { return availableAchievements; }
    int GetAchievementTiersCount(const AchievementInfo* achievement) const override;
    int GetCurrentAchievementTier(AchievementInfo* achievement,
                                  Ref<AchievementInfo>& currentTierAchievement) const override;
    void IncrementAchievementProgress(QuestTaskType taskType, int amount, const QuestTaskParam& param) override;
    int GetAchievementFullProgress(const AchievementInfo* achievement) const override;
    float GetAchievementProgressPercentage(const AchievementInfo* achievement) const override;
    bool CheckAchievementCompletion(const AchievementInfo* achievement) const override;

    const AchievementsState& GetState() const { return achievementsState; }

protected:
    // Loads the record and makes sure every tier has a state.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadState();
    void Store() const;
    // Calls `visit` for every tier of every chain, first tiers in list order,
    // each chain in tier order (a tier met twice ends its chain's walk).
    template <class F>
    void ForEachTier(F visit) const;
    void EnsureAllStates();
    // The tier's state, created or fitted to its tasks when needed (marks the record changed).
    AchievementState& EnsureState(const AchievementInfo& tier);
    const AchievementState* FindState(const std::string& id) const;
    void IncrementCertainAchievementProgress(AchievementInfo& tier, QuestTaskType taskType, int amount,
                                             const QuestTaskParam& param);
    void CompleteAchievement(AchievementInfo& tier);
    void OnProgressWiped();

    Ref<IGameUIController> gameUIController;
    Ref<AnalyticsManager> analyticsManager;

    AchievementsState achievementsState;
    bool changed_ = false;  // the record differs from the stored text
};

}  // namespace sky
