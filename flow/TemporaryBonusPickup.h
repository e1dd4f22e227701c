#pragma once
// A timed-bonus pickup. It never flies: while the hero stands in its trigger
// and looks at it, the hub offers "Take", which asks for the rewarded ad
// named after the bonus and parks the pickup at once; the bonus comes only
// when the ad pays.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/LootObject.h"
#include "flow/TemporaryBonusType.h"

namespace sky {

class IAdsManager;
class IGameUIController;
class Sprite;
class Transform;

class TemporaryBonusPickup : public LootObject {
public:
    static constexpr const char* TakeTitle = "Take";
    static constexpr float LookAngle = 60.0f;  // degrees

    static void Describe(TypeBuilder<TemporaryBonusPickup>& t);

    std::shared_ptr<Sprite> interactIcon;

    // EndlessHealth and EndlessMana give their bonus; every other type MovementSpeed.
    TemporaryBonusType BonusType() const;
    const std::string& RewardName() const { return rewardName; }

    // The reward of the ad.
    void GiveBonus();

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool PlayerLooksAtMe() const;
    void ShowButton();
    void HideButton();
    // The tap on "Take".
    void OnTake();

    Ref<IAdsManager> adsManager;
    Ref<IGameUIController> gameUIController;
    std::string rewardName;
    Ref<Transform> transformPlayer;
    bool isOpenButtonInteract = false;
};

}  // namespace sky
