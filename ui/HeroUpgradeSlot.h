#pragma once
// One row of the hero upgrades screen: an upgrade's icon, title, what its
// next tier gives, its tier bar and the buy button with the price.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/PlayerUpgrade.h"

namespace sky {

class Button;
class GameObject;
class HeroUpgradesScreen;
class IGameController;
class IGameUIController;
class Image;
class Sprite;
class Text;

class HeroUpgradeSlot : public MonoBehaviour {
public:
    static constexpr int MaxUpgradesTier = 10;

    static void Describe(TypeBuilder<HeroUpgradeSlot>& t);

    Ref<Image> upgradeIcon;
    Ref<Text> titleLabel;
    Ref<Text> costLabel;
    Ref<Text> description;
    Ref<GameObject> costIcon;
    Ref<Button> buyButton;
    std::shared_ptr<Sprite> activeButtonSprite;
    std::shared_ptr<Sprite> inactiveButtonSprite;
    Ref<GameObject> rewardHint;
    Ref<Text> progressText;
    Ref<Image> filler;

    // The tutorial flag shows the slot's hint; the description text is
    // replaced by RefreshState at once.
    void SetInfo(bool isTutorial, PlayerUpgrade upgrade, std::shared_ptr<Sprite> icon, const std::string& title,
                 int upgradeCost, HeroUpgradesScreen* screen, const std::string& descriptionText);
    // Texts, bar and buy button from the upgrade's tier, price and the coins held.
    void RefreshState();
    // Buys the next tier when it has a price, is below the maximum and the
    // coins cover it: coins withdrawn, then the tier raised.
    void OnBuyButtonClick();

    PlayerUpgrade GetPlayerUpgrade() const { return playerUpgrade; }
    int GetCost() const { return cost; }

protected:
    void OnEnable() override;

private:
    void InjectIfEmpty();
    bool CanBuy() const;

    Ref<IGameController> gameController;
    Ref<IGameUIController> uiController;
    Ref<HeroUpgradesScreen> upgradesScreen;
    int cost = -1;
    PlayerUpgrade playerUpgrade = PlayerUpgrade::None;
    std::string title_;
    bool hasInfo = false;
};

}  // namespace sky
