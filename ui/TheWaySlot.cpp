/*
 * Paints one reward cell from values its owner pushes in and turns a tap into one callback.
 * SetInfo stores the index, the two state flags and the callback and sets the views from them.
 * OnRewardClicked later reads the same fields, so a tap does nothing until SetInfo has made the
 * slot available.
 */
#include "ui/TheWaySlot.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SetShown.h"

namespace sky {
namespace {

// Below this index a ready slot shows its tap hint.
constexpr int kHintedSlots = 4;

}  // namespace

void TheWaySlot::Describe(TypeBuilder<TheWaySlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("rewardIcon", &TheWaySlot::rewardIcon);
    t.Field("rewardIconAnimator", &TheWaySlot::rewardIconAnimator);
    t.Field("starsLabel", &TheWaySlot::starsLabel);
    t.Field("rewardAmountLabel", &TheWaySlot::rewardAmountLabel);
    t.Field("collectedIndicators", &TheWaySlot::collectedIndicators);
    t.Field("selectedIndicator", &TheWaySlot::selectedIndicator);
    t.Field("lockedIndicator", &TheWaySlot::lockedIndicator);
    t.Field("filler", &TheWaySlot::filler);
    t.Field("rewardHint", &TheWaySlot::rewardHint);
    t.Field("mainRectTransform", &TheWaySlot::mainRectTransform).NotEmpty();
    t.Method("OnRewardClicked", &TheWaySlot::OnRewardClicked);
}

void TheWaySlot::SetInfo(int index, std::shared_ptr<Sprite> sprite, int amount, int neededStars, bool available,
                         bool /*nextAvailable*/, bool collected, Callback<int> onCollected) {
    slotIdx = index;
    isCollected = collected;
    isAvailable = available;
    // Drives the highlight, the hint and the animator together: a slot that is available but
    // already collected gives false and turns all three off.
    const bool ready = available && !collected;

    ShowCollected(collected);
    SetShown(lockedIndicator, !available);
    for (const Ref<GameObject>& go : selectedIndicator) SetShown(go, ready);
    if (Image* icon = rewardIcon.Get()) {
        icon->SetSprite(std::move(sprite));
        Color c = icon->color();
        // Only a reward that is both locked and untaken is drawn at half alpha; the icon's other
        // colour channels stay as they are.
        c.a = collected || available ? 1.0f : 0.5f;
        icon->SetColor(c);
    }
    if (Text* label = starsLabel.Get()) label->SetText(std::to_string(neededStars));
    // A single reward shows no number: 1 gives an empty label, 5 gives "+5".
    if (Text* label = rewardAmountLabel.Get()) label->SetText(amount >= 2 ? "+" + std::to_string(amount) : "");
    SetShown(rewardHint, index < kHintedSlots && ready);
    if (Animator* animator = rewardIconAnimator.Get()) animator->SetEnabled(ready);
    OnSlotRewardCollected = std::move(onCollected);
}

void TheWaySlot::OnRewardClicked() {
    if (isCollected || !isAvailable) return;
    // Set before the callback runs, so a repeated tap stops at the check above and the reward is
    // reported once per SetInfo.
    isCollected = true;
    ShowCollected(true);
    OnSlotRewardCollected(slotIdx);
}

float TheWaySlot::GetWidth() const {
    const RectTransform* rect = mainRectTransform.Get();
    return rect ? rect->rect().width : 0.0f;
}

void TheWaySlot::ShowCollected(bool shown) {
    for (const Ref<GameObject>& go : collectedIndicators) SetShown(go, shown);
}

}  // namespace sky
