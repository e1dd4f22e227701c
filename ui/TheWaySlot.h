#pragma once
// One slot of the star-reward track: the reward's icon and amount, the stars
// it needs, and its look by state (locked, ready, taken). A tap on a ready
// slot that was not taken marks it taken and hands its index to the screen.
#include <memory>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

class TheWaySlot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TheWaySlot>& t);

    Ref<Image> rewardIcon;
    Ref<Animator> rewardIconAnimator;  // runs only on a ready slot
    Ref<Text> starsLabel;
    Ref<Text> rewardAmountLabel;
    std::vector<Ref<GameObject>> collectedIndicators;
    std::vector<Ref<GameObject>> selectedIndicator;
    Ref<GameObject> lockedIndicator;
    Ref<Image> filler;
    Ref<GameObject> rewardHint;
    // Its width is the slot width of the strip.
    Ref<RectTransform> mainRectTransform;

    // nextAvailable is always false and changes nothing.
    void SetInfo(int index, std::shared_ptr<Sprite> sprite, int amount, int neededStars, bool available,
                 bool nextAvailable, bool collected, Callback<int> onCollected);
    void OnRewardClicked();
    float GetWidth() const;

    int index() const { return slotIdx; }
    bool available() const { return isAvailable; }
    bool collected() const { return isCollected; }

private:
    void ShowCollected(bool shown);

    bool isAvailable = false;
    bool isCollected = false;
    Callback<int> OnSlotRewardCollected;
    int slotIdx = 0;
};

}  // namespace sky
