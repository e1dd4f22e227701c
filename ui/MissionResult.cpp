/*
 * Pays a finished quest's bonus, plain or multiplied, and then closes itself. SetQuestInfo comes
 * first, because ShowMissionResultScreen colours the quest strip from the stored quest. Update
 * then drives the ad check, the timers and the slider. Both ways of paying end in Close: directly,
 * or from ShowRewardAds through the ad's reward callback and RewardRoutine. Close sets paid_ and
 * closeMissionResult, Update counts the closing time, and HideScreen runs the stored action and
 * resets the state for the next showing.
 */
#include "ui/MissionResult.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/QuestInfo.h"
#include "framework/SystemsManager.h"
#include "services/IAdsManager.h"
#include "ui/MissionResultFlyingMoneyController.h"
#include "ui/SetShown.h"

namespace sky {
void MissionResult::Describe(TypeBuilder<MissionResult>& t) {
    t.Base<MonoBehaviour>();
    t.Field("slider", &MissionResult::slider);
    // The speed carries no sign because the direction of the swing is kept in forward.
    t.Field("sliderSpeed", &MissionResult::sliderSpeed).NonNegative();
    t.Field("timerButtonAppearanceMax", &MissionResult::timerButtonAppearanceMax).NonNegative();
    t.Field("timerMissionResultClosingMax", &MissionResult::timerMissionResultClosingMax).NonNegative();
    t.Field("bonusMultipliers", &MissionResult::bonusMultipliers);
    t.Field("noThanksButton", &MissionResult::noThanksButton);
    t.Field("multiplyButtonsContainer", &MissionResult::multiplyButtonsContainer);
    t.Field("multiplyActiveButton", &MissionResult::multiplyActiveButton);
    t.Field("multiplyNonActiveButton", &MissionResult::multiplyNonActiveButton);
    t.Field("bonusTotalCountText", &MissionResult::bonusTotalCountText);
    t.Field("softCurrencyHolder", &MissionResult::softCurrencyHolder);
    t.Field("flyingMoneyController", &MissionResult::flyingMoneyController);
    t.Field("progressBack", &MissionResult::progressBack);
    t.Field("questSegmentPrefab", &MissionResult::questSegmentPrefab);
    t.Field("completedQuestColor", &MissionResult::completedQuestColor);
    t.Field("lastQuestColor", &MissionResult::lastQuestColor);
    t.Field("nonCompletedQuestColor", &MissionResult::nonCompletedQuestColor);
    t.Inject("adsManager", &MissionResult::adsManager);
    t.Inject("questsManager", &MissionResult::questsManager);
    t.Inject("gameController", &MissionResult::gameController);
    t.Method("ShowRewardAds", &MissionResult::ShowRewardAds);
    t.Method("Close", &MissionResult::Close);
}

void MissionResult::SetQuestInfo(QuestInfo* info) {
    questInfo = Ref<QuestInfo>(info);
    // RewardRoutine multiplies this value in place, so a new showing needs a new call here to
    // start from the plain bonus. Without a quest the bonus is 0.
    bonus = info ? info->Bonus() : 0;
    ShowBonus();
}

void MissionResult::ShowBonus() {
    if (Text* label = bonusTotalCountText.Get()) label->SetText(std::to_string(bonus));
}

int MissionResult::CellAt(float value) const {
    const int cells = static_cast<int>(bonusMultipliers.size());
    if (cells == 0) return -1;
    // With 4 cells, 2.7 gives cell 2. The slider's far end is 4.0, which truncates to 4 and is
    // clamped to cell 3. Callers must check for the -1 that stands for no cells.
    return std::clamp(static_cast<int>(value), 0, cells - 1);
}

void MissionResult::SetMultiplyButtonsShown(bool shown) { SetShown(multiplyButtonsContainer, shown); }

// --- Showing ------------------------------------------------------------------------

void MissionResult::ShowMissionResultScreen(Callback<> onClosed) {
    onScreenClosed = std::move(onClosed);
    gameObject().SetActive(true);
    if (!isInit) {
        SystemsManager::InjectSystemsTo(this);
        // One slider unit per cell, which is what lets CellAt turn a value into an index by
        // truncation.
        if (Slider* s = slider.Get()) s->SetMaxValue(static_cast<float>(bonusMultipliers.size()));
        isSlidingAvailable = true;
        checkAdsProc.emplace([this] { CheckAds(); }, AdCheckPeriod);
        isInit = true;
    }
    SetShown(softCurrencyHolder, true);
    // Without cells there is nothing to multiply by: the plain bonus only.
    if (bonusMultipliers.empty()) SetMultiplyButtonsShown(false);

    static const std::vector<Ref<QuestInfo>> kNoQuests;
    const IQuestsManager* quests = questsManager.Get();
    const std::vector<Ref<QuestInfo>>& chain = quests ? quests->GetAllQuestsList() : kNoQuests;
    // The segments are built once and kept for later showings; only their colours are set again
    // each time.
    if (questsSegmentsContainer.empty()) {
        Transform* parent = progressBack.Get();
        if (const GameObject* segmentTemplate = questSegmentPrefab.Get())
            for (std::size_t i = 0; i < chain.size(); ++i)
                if (GameObject* segment = Instantiate(*segmentTemplate, parent)) {
                    segment->SetActive(true);
                    questsSegmentsContainer.emplace_back(segment);
                }
    }
    // A quest outside the chain marks none: every segment reads not completed.
    int finished = -1;
    if (const QuestInfo* done = questInfo.Get())
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (const QuestInfo* q = chain[i].Get(); q && q->id == done->id) {
                finished = static_cast<int>(i);
                // Quests are matched by id, not by object, and the first match in the chain
                // counts.
                break;
            }
    for (int i = 0; i < static_cast<int>(questsSegmentsContainer.size()); ++i) {
        GameObject* segment = questsSegmentsContainer[static_cast<std::size_t>(i)].Get();
        Image* image = segment ? segment->GetComponent<Image>() : nullptr;
        if (!image) continue;
        // With five segments and finished = 2, segments 0 and 1 get the completed colour, 2 the
        // last-quest colour, and 3 and 4 the non-completed one.
        image->SetColor(i == finished ? lastQuestColor : i < finished ? completedQuestColor : nonCompletedQuestColor);
    }
}

// --- Each frame -----------------------------------------------------------------------

void MissionResult::Update() {
    if (checkAdsProc) checkAdsProc->ProceedOnFixedUpdate(Time::deltaTime());
    const float dt = Time::unscaledDeltaTime();

    // Once paid the no-thanks button stays hidden.
    if (!buttonAppeared && !closeMissionResult) {
        // A maximum of 0 makes the button appear on the first frame, since the check below passes
        // at once.
        if (timerButtonAppearance < timerButtonAppearanceMax) timerButtonAppearance += dt;
        if (timerButtonAppearance >= timerButtonAppearanceMax) {
            SetShown(noThanksButton, true);
            buttonAppeared = true;
        }
    }
    if (closeMissionResult) {
        if (timerMissionResultClosing < timerMissionResultClosingMax) timerMissionResultClosing += dt;
        if (timerMissionResultClosing >= timerMissionResultClosingMax) {
            HideScreen();
            // HideScreen has just made sliding available again, so going on would move the slider
            // of a hidden screen.
            return;
        }
    }

    Slider* s = slider.Get();
    if (!s || bonusMultipliers.empty()) return;
    // The direction flips at the ends before the move, so a slider resting on its maximum steps
    // back in this same frame.
    if (s->value() >= s->maxValue()) forward = false;
    if (s->value() <= s->minValue()) forward = true;
    if (!isSlidingAvailable) return;
    // At speed 2 a frame of 0.02 s moves the slider by 0.04 of a cell.
    s->SetValue(s->value() + (forward ? sliderSpeed : -sliderSpeed) * dt);
    const int selected = CellAt(s->value());
    for (int i = 0; i < static_cast<int>(bonusMultipliers.size()); ++i)
        if (BonusMultiplier* cell = bonusMultipliers[static_cast<std::size_t>(i)].Get())
            cell->SetScale(i == selected ? SelectedCellScale : 1.0f);
}

void MissionResult::CheckAds() {
    IAdsManager* ads = adsManager.Get();
    // A missing ads service counts as no ad, so the inactive button is shown.
    const bool available = ads && ads->IsRewardedAdAvailable();
    SetShown(multiplyActiveButton, available);
    SetShown(multiplyNonActiveButton, !available);
}

// --- Paying -----------------------------------------------------------------------------

void MissionResult::ShowRewardAds() {
    if (paid_) return;
    // Frozen before the ad is requested, so the cell that pays is the one under the slider at the
    // press.
    isSlidingAvailable = false;
    IAdsManager* ads = adsManager.Get();
    if (!ads) {
        OnDismiss();
        return;
    }
    // The reward callback leads to payment through RewardRoutine; the other one only releases the
    // slider.
    ads->RequestRewardedAd(Callback<>::Bound(this, 1, [this] { StartRoutine(RewardRoutine()); }), RewardName,
                           Callback<>::Bind(this, &MissionResult::OnDismiss));
}

void MissionResult::OnDismiss() {
    // After payment the slider must stay still until HideScreen, even if a dismissal arrives late.
    if (!paid_) isSlidingAvailable = true;
}

Routine MissionResult::RewardRoutine() {
    // The plain bonus may have been paid while the ad was pending; the reward then changes
    // nothing.
    if (paid_) co_return;
    SetShown(noThanksButton, false);
    SetMultiplyButtonsShown(false);
    // The flag stops a repeated reward from multiplying twice: a bonus of 50 on a cell of 3
    // becomes 150, and a second pass would make it 450.
    if (!isBonusCalculated) {
        const Slider* s = slider.Get();
        const int cell = CellAt(s ? s->value() : 0.0f);
        if (cell >= 0)
            if (const BonusMultiplier* m = bonusMultipliers[static_cast<std::size_t>(cell)].Get())
                bonus *= m->MultiplyValue();
        ShowBonus();
        isBonusCalculated = true;
    }
    // Leaves the new total on screen for a moment. Close checks paid_ itself, so a payment made
    // during this wait is not repeated.
    co_await WaitForSecondsRealtime(RewardCloseDelay);
    Close();
}

void MissionResult::Close() {
    if (paid_) return;
    // Set before the money is added, so a nested or later call returns at the check above.
    paid_ = true;
    isSlidingAvailable = false;
    if (IGameController* game = gameController.Get()) game->AddSoftCurrency(bonus);
    if (MissionResultFlyingMoneyController* coins = flyingMoneyController.Get()) coins->OnMoneyEarned();
    closeMissionResult = true;
    SetShown(noThanksButton, false);
    SetMultiplyButtonsShown(false);
}

void MissionResult::HideScreen() {
    gameObject().SetActive(false);
    // The action is moved out and the member emptied before the call, so the same action cannot
    // run again from a later hide.
    Callback<> action = std::move(onScreenClosed);
    onScreenClosed = Callback<>();
    action();
    closeMissionResult = false;
    timerButtonAppearance = 0.0f;
    timerMissionResultClosing = 0.0f;
    buttonAppeared = false;
    isSlidingAvailable = true;
    SetShown(noThanksButton, false);
    isBonusCalculated = false;
    SetShown(softCurrencyHolder, false);
    // Shown again for the next showing; ShowMissionResultScreen hides them itself when there are
    // no cells.
    SetMultiplyButtonsShown(true);
    paid_ = false;
}

}  // namespace sky
