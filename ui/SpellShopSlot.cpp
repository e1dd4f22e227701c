/*
 * Presents one spell for sale and carries out its purchase. SetInfo stores the offer and ends in
 * RefreshState, which compares the price with the coins; OnEnable repeats that check when the
 * offer is shown again. The click handler checks everything anew, then reports to the shop screen,
 * which also supplies the hero.
 */
#include "ui/SpellShopSlot.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"
#include "ui/SpellsShopScreen.h"

namespace sky {

void SpellShopSlot::Describe(TypeBuilder<SpellShopSlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &SpellShopSlot::icon);
    t.Field("titleLabel", &SpellShopSlot::titleLabel);
    t.Field("descLabel", &SpellShopSlot::descLabel);
    t.Field("costLabel", &SpellShopSlot::costLabel);
    t.Field("costSizeFitter", &SpellShopSlot::costSizeFitter);
    t.Field("buyButton", &SpellShopSlot::buyButton).NotEmpty();
    t.Inject("gameController", &SpellShopSlot::gameController);
    t.Inject("uiController", &SpellShopSlot::uiController);
    t.Method("OnBuyButtonClick", &SpellShopSlot::OnBuyButtonClick);
}

// Injection runs while either service is missing, so repeated calls cost little once both are set.
void SpellShopSlot::InjectIfEmpty() {
    if (!gameController || !uiController) SystemsManager::InjectSystemsTo(this);
}

void SpellShopSlot::SetInfo(MagicSchool spell, std::shared_ptr<Sprite> picture, const std::string& title,
                            const std::string& desc, int price, SpellsShopScreen* shop) {
    InjectIfEmpty();
    spellsShop = Ref<SpellsShopScreen>(shop);
    school = spell;
    cost = price;
    hasInfo = true;
    if (Image* image = icon.Get()) image->SetSprite(std::move(picture));
    if (Text* label = titleLabel.Get()) label->SetText(title);
    if (Text* label = descLabel.Get()) label->SetText(desc);
    RefreshState();
}

void SpellShopSlot::OnEnable() {
    // The object can be enabled before SetInfo has run; without this test it would show a price of
    // 0.
    if (hasInfo) RefreshState();
}

void SpellShopSlot::RefreshState() {
    InjectIfEmpty();
    if (Text* label = costLabel.Get()) label->SetText(fmt::format("{}", cost));
    const IGameController* game = gameController.Get();
    // A price of 50 is affordable with exactly 50 coins but not with 49. Without a game controller
    // the button stays dead.
    if (Button* button = buyButton.Get()) button->SetInteractable(game && game->GetSoftCurrencyAmount() >= cost);
    // The fitter runs after the price text is set, since the width depends on it.
    if (ContentSizeFitter* fitter = costSizeFitter.Get()) fitter->SetLayoutHorizontal();
}

// Negative prices are refused because a price of -5 would pass the coin check with an empty purse.
void SpellShopSlot::OnBuyButtonClick() {
    IGameController* game = gameController.Get();
    SpellsShopScreen* shop = spellsShop.Get();
    PlayerController* hero = shop ? shop->Hero() : nullptr;
    // The button's look is not the only guard: a purchase is paid first, and
    // a spell the hero already has is not sold again.
    if (!game || !hero || cost < 0 || game->GetSoftCurrencyAmount() < cost) return;
    // The shop is told just as after a sale, but no coins are taken.
    if (hero->HasSpell(school)) {
        shop->OnSpellPurchased();
        return;
    }
    game->WithdrawSoftCurrency(cost);
    hero->GiveNewArm(school);
    // Reported last, so the shop sees both the reduced coins and the hero's new spell.
    shop->OnSpellPurchased();
}

}  // namespace sky
