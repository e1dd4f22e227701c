/*
 * Shows one upgrade and sells its next tier. SetInfo stores the upgrade, price, title and owning
 * screen, then RefreshState derives the texts, bar and button from those plus the tier and coins
 * read live from the game controller. A click checks the same conditions again in CanBuy, pays,
 * raises the tier and hands over to the screen, which replaces its slots. The stored price
 * therefore changes only through another SetInfo.
 */
#include "ui/HeroUpgradeSlot.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/IGameController.h"
#include "framework/NumberText.h"
#include "framework/SystemsManager.h"
#include "ui/HeroUpgradesScreen.h"
#include "ui/IGameUIController.h"
#include "ui/SetShown.h"

namespace sky {
namespace {

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* l = label.Get()) l->SetText(text);
}

}  // namespace

void HeroUpgradeSlot::Describe(TypeBuilder<HeroUpgradeSlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("upgradeIcon", &HeroUpgradeSlot::upgradeIcon);
    t.Field("titleLabel", &HeroUpgradeSlot::titleLabel);
    t.Field("costLabel", &HeroUpgradeSlot::costLabel);
    t.Field("description", &HeroUpgradeSlot::description);
    t.Field("costIcon", &HeroUpgradeSlot::costIcon);
    t.Field("buyButton", &HeroUpgradeSlot::buyButton).NotEmpty();
    t.Field("activeButtonSprite", &HeroUpgradeSlot::activeButtonSprite);
    t.Field("inactiveButtonSprite", &HeroUpgradeSlot::inactiveButtonSprite);
    t.Field("rewardHint", &HeroUpgradeSlot::rewardHint);
    t.Field("progressText", &HeroUpgradeSlot::progressText);
    t.Field("filler", &HeroUpgradeSlot::filler);
    t.Inject("gameController", &HeroUpgradeSlot::gameController);
    t.Inject("uiController", &HeroUpgradeSlot::uiController);
    t.Method("OnBuyButtonClick", &HeroUpgradeSlot::OnBuyButtonClick);
}

void HeroUpgradeSlot::InjectIfEmpty() {
    // SetInfo calls this first because RefreshState returns at once without a game controller,
    // which would leave the slot with the passed description and no price.
    if (!gameController || !uiController) SystemsManager::InjectSystemsTo(this);
}

void HeroUpgradeSlot::SetInfo(bool isTutorial, PlayerUpgrade upgrade, std::shared_ptr<Sprite> icon,
                              const std::string& title, int upgradeCost, HeroUpgradesScreen* screen,
                              const std::string& descriptionText) {
    InjectIfEmpty();
    upgradesScreen = Ref<HeroUpgradesScreen>(screen);
    playerUpgrade = upgrade;
    cost = upgradeCost;
    title_ = title;
    hasInfo = true;
    // The icon is a by-value shared_ptr, so moving it hands over this reference without another
    // count change; it must not be used after this line.
    if (Image* image = upgradeIcon.Get()) image->SetSprite(std::move(icon));
    SetText(titleLabel, title);
    SetText(description, descriptionText);
    SetShown(rewardHint, isTutorial);
    // Must come last: it reads the upgrade, price and title stored above and overwrites the
    // description just set.
    RefreshState();
}

void HeroUpgradeSlot::OnEnable() {
    // Before SetInfo the upgrade is None and the price -1, so there is nothing to show. Later
    // enables refresh because the tier or coins may have changed while the slot was off.
    if (hasInfo) RefreshState();
}

void HeroUpgradeSlot::RefreshState() {
    const IGameController* game = gameController.Get();
    if (!game) return;
    const int tier = game->GetCurrUpgradeTier(playerUpgrade);
    const float bonus = game->GetPlayerUpgradeSettings(playerUpgrade).bonusPerTier;
    // Tiers count from 0 as bought levels, so 9 can still be raised and 10 is the maximum.
    const bool maxed = tier > MaxUpgradesTier - 1;

    if (maxed) {
        SetText(description, "You have reached the maximum level");
        SetText(progressText, "MAX");
        if (Image* bar = filler.Get()) bar->SetFillAmount(1.0f);
    } else {
        // The bonus adds up linearly from 1 and does not compound: 0.05 per tier at tier 2 gives
        // about 1.1 now and 1.15 after the purchase.
        const float from = 1.0f + bonus * static_cast<float>(tier);
        const float to = from + bonus;
        SetText(description, "Increase " + title_ + " from " + NumberText::General(from, 7) + " to " +
                                 NumberText::General(to, 7));
        // Text and bar show the tier on sale, not the one owned: tier 0 reads "Level 1/10" with
        // the bar at 0.1, and tier 9 reads "Level 10/10" with a full bar although one purchase is
        // left.
        SetText(progressText, "Level " + fmt::format("{}/{}", tier + 1, MaxUpgradesTier));
        if (Image* bar = filler.Get()) bar->SetFillAmount(static_cast<float>(tier + 1) / MaxUpgradesTier);
    }

    Button* button = buyButton.Get();
    Image* buttonImage = button ? button->GetComponent<Image>() : nullptr;
    // Sets clickability and sprite together so they cannot disagree. The image is looked up on the
    // button's own object, and either may be missing.
    auto look = [&](bool active) {
        if (button) button->SetInteractable(active);
        if (buttonImage) buttonImage->SetSprite(active ? activeButtonSprite : inactiveButtonSprite);
    };
    // A negative price means the upgrade has none, while 0 is a real price that a balance of 0
    // covers.
    if (cost < 0) {
        SetText(costLabel, "N/A");
        look(false);
        SetShown(costIcon, false);
    } else {
        const bool affordable = game->GetSoftCurrencyAmount() >= cost;
        SetText(costLabel, fmt::format("{}", cost));
        look(affordable);
        if (Text* label = costLabel.Get()) label->SetColor(affordable ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
        SetShown(costIcon, true);
    }
    // Runs after the price branch to override it: with a price of 50 and 80 coins held, that
    // branch has just enabled the button. The label keeps the colour it was given there.
    if (maxed) {
        look(false);
        SetText(costLabel, "MAX");
        SetShown(costIcon, false);
    }
}

// Reads tier and balance afresh, since coins may have been spent elsewhere after the button was
// last drawn. The price is the one SetInfo stored.
bool HeroUpgradeSlot::CanBuy() const {
    const IGameController* game = gameController.Get();
    return game && cost >= 0 && game->GetCurrUpgradeTier(playerUpgrade) < MaxUpgradesTier &&
           game->GetSoftCurrencyAmount() >= cost;
}

void HeroUpgradeSlot::OnBuyButtonClick() {
    // The button's look is not the only guard: a purchase is paid first.
    if (!CanBuy()) return;
    IGameController* game = gameController.Get();
    game->WithdrawSoftCurrency(cost);
    game->UpgradePlayer(playerUpgrade, -1);
    // Read before the screen rebuilds its slots, this one included.
    const GameObject* hintObject = rewardHint.Get();
    // The rebuild switches this slot off, after which activeInHierarchy would be false and the
    // tutorial purchase would go unnoticed.
    const bool tutorialPurchase = hintObject && hintObject->activeInHierarchy();
    HeroUpgradesScreen* screen = upgradesScreen.Get();
    if (!screen) return;
    // This replaces the slot whose click is still being handled. What follows uses only the locals
    // read above.
    screen->OnUpgradePurchased();
    if (tutorialPurchase) screen->OpenHintCloseButton();
}

}  // namespace sky
