/*
 * Draws one achievement tier as a row and pays out its rewards. SetInfo stores the tier and its
 * screen, fills the fixed texts and hands over to RefreshState, which asks the achievement manager
 * for progress and completion. A click on the reward button runs GetRewards and then tells the
 * screen, which replaces this row. Rewards go to the game controller, and items beyond the free
 * room go to the drop manager.
 */
#include "ui/AchievementSlot.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/AchievementInfo.h"
#include "flow/IAchievementManager.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/AchievementsScreen.h"
#include "ui/IGameUIController.h"

namespace sky {

void AchievementSlot::Describe(TypeBuilder<AchievementSlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &AchievementSlot::icon);
    t.Field("titleLabel", &AchievementSlot::titleLabel);
    t.Field("descLabel", &AchievementSlot::descLabel);
    t.Field("rewardLabel", &AchievementSlot::rewardLabel);
    t.Field("costSizeFitter", &AchievementSlot::costSizeFitter);
    t.Field("progressBar", &AchievementSlot::progressBar);
    t.Field("progressLabel", &AchievementSlot::progressLabel);
    t.Field("rewardButton", &AchievementSlot::rewardButton).NotEmpty();
    t.Inject("gameController", &AchievementSlot::gameController);
    t.Inject("uiController", &AchievementSlot::uiController);
    t.Inject("dropManager", &AchievementSlot::dropManager);
    t.Inject("achievementsManager", &AchievementSlot::achievementsManager);
    t.Method("OnGetRewardButtonClick", &AchievementSlot::OnGetRewardButtonClick);
}

// SetInfo, RefreshState and GetRewards call this first, so they also work on a row whose services
// were not injected yet. Once the three tested here are set it does nothing.
void AchievementSlot::InjectIfEmpty() {
    if (!gameController || !achievementsManager || !dropManager) SystemsManager::InjectSystemsTo(this);
}

void AchievementSlot::SetInfo(AchievementInfo* info, AchievementsScreen* screen) {
    InjectIfEmpty();
    achievementInfo = Ref<AchievementInfo>(info);
    achievementsScreen = Ref<AchievementsScreen>(screen);
    // A null tier leaves the old icon and texts in place, and RefreshState then returns early.
    if (info) {
        if (Image* image = icon.Get()) image->SetSprite(info->icon);
        if (Text* label = titleLabel.Get()) label->SetText(info->title);
        if (Text* label = descLabel.Get()) label->SetText(info->description);
    }
    RefreshState();
}

// Without a manager the answer is false, which keeps the reward button hidden.
bool AchievementSlot::IsCompleted() const {
    const IAchievementManager* achievements = achievementsManager.Get();
    return achievements && achievements->CheckAchievementCompletion(achievementInfo.Get());
}

void AchievementSlot::RefreshState() {
    InjectIfEmpty();
    const AchievementInfo* info = achievementInfo.Get();
    if (!info) return;

    std::string reward;
    for (const DropUnit& unit : info->rewardsList)
        if (unit.Amount > 0) {
            reward = fmt::format("{}", info->rewardsList.front().Amount);
            break;
        }
    if (Text* label = rewardLabel.Get()) label->SetText(reward);
    if (Button* button = rewardButton.Get()) button->gameObject().SetActive(IsCompleted());

    const IAchievementManager* achievements = achievementsManager.Get();
    const int progress = achievements ? achievements->GetAchievementFullProgress(info) : 0;
    const int needed = info->GetNeededProgress();
    if (Text* label = progressLabel.Get()) label->SetText(fmt::format("{}/{}", progress, needed));
    // Nothing needed counts as complete rather than 0 / 0.
    const float fill = needed == 0 ? 1.0f : static_cast<float>(progress) / static_cast<float>(needed);
    // A progress of 3 out of 4 fills the bar to 0.75; the casts above keep the fraction that
    // integer division would cut to 0.
    if (Image* bar = progressBar.Get()) bar->SetFillAmount(std::isfinite(fill) ? fill : 1.0f);
    // Comes after the reward text is set, so that the fit is made for the new amount.
    if (ContentSizeFitter* fitter = costSizeFitter.Get()) fitter->SetLayoutHorizontal();
}

void AchievementSlot::OnGetRewardButtonClick() {
    // Paid before the screen is told, because the screen marks the tier as taken and destroys this
    // row.
    GetRewards();
    if (AchievementsScreen* screen = achievementsScreen.Get()) screen->OnAchievementRewardEarned(this);
}

void AchievementSlot::GetRewards() {
    InjectIfEmpty();
    IGameController* game = gameController.Get();
    const AchievementInfo* info = achievementInfo.Get();
    if (!game || !info) return;
    const int free = game->GetFreeInventorySlotsCount();
    for (const DropUnit& unit : info->rewardsList) {
        // Currency is added whole whatever the free room is. With 3 free slots an item reward of 3
        // is added whole too, while one of 5 goes on to the split below.
        if (unit.DropType == DropType::SoftCurrency || unit.DropType == DropType::HardCurrency || unit.Amount <= free) {
            game->AddResource(unit.DropType, unit.Amount);
            continue;
        }
        game->AddResource(unit.DropType, free);
        // Amount is above free here, so 5 items against 3 free slots leave 2 to drop.
        const int rest = unit.Amount - free;
        if (rest > 0) {
            const PlayerController* hero = game->GetPlayerController().Get();
            if (IDropManager* drops = dropManager.Get(); drops && hero)
                drops->SpawnSingleLootOnPoint(unit.DropType, hero->transform().position(), rest, 0);
        }
        game->SpawnInfoFloatingText(InventoryFullText, false);
    }
}

}  // namespace sky
