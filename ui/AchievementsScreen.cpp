/*
 * Builds the list of achievement rows at each showing and keeps the game paused while it is up.
 * OnEnable clears the old rows, fills the list from the achievement manager and pauses; OnDisable
 * resumes. While the screen is open, a row that has paid its rewards calls back here, and its tier
 * is marked as taken and the next tier of the chain moves in.
 */
#include "ui/AchievementsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/AchievementInfo.h"
#include "flow/IAchievementManager.h"
#include "flow/IQuestsManager.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void AchievementsScreen::Describe(TypeBuilder<AchievementsScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("achievementsList", &AchievementsScreen::achievementsList).NotEmpty();
    t.Field("slotPrefab", &AchievementsScreen::slotPrefab).NotEmpty();
    t.Inject("achievementManager", &AchievementsScreen::achievementManager);
    t.Inject("questsManager", &AchievementsScreen::questsManager);
    t.Inject("pauseManager", &AchievementsScreen::pauseManager);
}

void AchievementsScreen::OnEnable() {
    if (!achievementManager || !pauseManager) SystemsManager::InjectSystemsTo(this);
    // Hiding the screen leaves its rows listed, so they go before the list is filled anew.
    ClearSlots();
    FillSlots();
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
}

void AchievementsScreen::OnDisable() {
    if (IQuestsManager* quests = questsManager.Get()) quests->OnAchievementsScreenOpened();
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

void AchievementsScreen::AddAchievementSlot(AchievementInfo* info, int siblingIndex) {
    Transform* list = achievementsList.Get();
    if (!info || !list || !slotPrefab) return;
    GameObject* copy = Instantiate(slotPrefab.prefab(), list);
    AchievementSlot* slot = copy ? copy->GetComponent<AchievementSlot>() : nullptr;
    if (!slot) return;
    // The row takes its place among the siblings but joins `slots` at the end, so the order of
    // `slots` is not the order on screen.
    copy->transform().SetSiblingIndex(siblingIndex);
    slot->SetInfo(info, this);
    slots.push_back({Ref<AchievementSlot>(slot), Ref<AchievementInfo>(info)});
}

void AchievementsScreen::ClearSlots() {
    for (const Row& row : slots)
        if (AchievementSlot* slot = row.slot.Get()) {
            // Off at once so the list lays out without it; gone at the frame's end.
            slot->gameObject().SetActive(false);
            Destroy(&slot->gameObject());
        }
    slots.clear();
}

void AchievementsScreen::FillSlots() {
    const IAchievementManager* achievements = achievementManager.Get();
    if (!achievements) return;
    struct Entry {
        AchievementInfo* tier;
        float fraction;
    };
    std::vector<Entry> current;
    for (const Ref<AchievementInfo>& head : achievements->GetAchievements()) {
        Ref<AchievementInfo> tier;
        achievements->GetCurrentAchievementTier(head.Get(), tier);
        AchievementInfo* info = tier.Get();
        if (!info || info->RewardTaken) continue;
        const float fraction = achievements->GetAchievementProgressPercentage(info);
        // A NaN would break the ordering that the sort below relies on.
        current.push_back({info, std::isfinite(fraction) ? fraction : 1.0f});
    }
    std::stable_sort(current.begin(), current.end(),
                     [](const Entry& a, const Entry& b) { return a.fraction < b.fraction; });
    // Each row goes in at index 0 and pushes the earlier ones down: fractions 0.2, 0.5 and 0.9 end
    // with 0.9 on top. Of two equal fractions, the later chain stands higher.
    for (const Entry& e : current) AddAchievementSlot(e.tier, 0);
}

void AchievementsScreen::OnAchievementRewardEarned(AchievementSlot* slot) {
    const auto it = std::find_if(slots.begin(), slots.end(), [slot](const Row& r) { return r.slot.Get() == slot; });
    if (it == slots.end()) return;
    // Copied out because erasing the row ends the life of what `it` points to.
    const Ref<AchievementInfo> tier = it->info;
    // Read while the old row still holds its place, so the next tier can be put at the same index.
    const int index = slot->transform().GetSiblingIndex();
    slots.erase(it);
    if (AchievementInfo* info = tier.Get()) {
        info->RewardTaken = true;
        if (AchievementInfo* next = info->nextTierAchievement.Get()) AddAchievementSlot(next, index);
    }
    // Off at once, since the old row would otherwise show beside its replacement until it is
    // destroyed.
    slot->gameObject().SetActive(false);
    Destroy(&slot->gameObject());
}

}  // namespace sky
