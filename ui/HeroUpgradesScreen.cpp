/*
 * Builds the list of upgrade slots from the game's settings and rebuilds it whenever its contents
 * may be stale. Enabling the screen clears hints, pauses the game and fills the list; disabling it
 * resumes the game. Each slot gets a pointer back to the screen, and after a purchase it calls
 * OnUpgradePurchased, so new tiers and prices arrive through fresh slots. Services are injected,
 * and each use copes with a missing one.
 */
#include "ui/HeroUpgradesScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/IPauseManager.h"
#include "framework/MathHelper.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void HeroUpgradesScreen::Describe(TypeBuilder<HeroUpgradesScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("upgradesList", &HeroUpgradesScreen::upgradesList).NotEmpty();
    t.Field("upgradePrefab", &HeroUpgradesScreen::upgradePrefab).NotEmpty();
    t.Field("moneyValue", &HeroUpgradesScreen::moneyValue);
    t.Field("hint", &HeroUpgradesScreen::hint);
    t.Inject("gameController", &HeroUpgradesScreen::gameController);
    t.Inject("gameUIController", &HeroUpgradesScreen::gameUIController);
    t.Inject("questsManager", &HeroUpgradesScreen::questsManager);
    t.Inject("pauseManager", &HeroUpgradesScreen::pauseManager);
    t.Inject("tutorialManager", &HeroUpgradesScreen::tutorialManager);
    t.Method("RefreshSlots", &HeroUpgradesScreen::RefreshSlots);
}

void HeroUpgradesScreen::InjectIfEmpty() {
    if (!gameController || !pauseManager) SystemsManager::InjectSystemsTo(this);
}

void HeroUpgradesScreen::Start() {
    SystemsManager::InjectSystemsTo(this);
    RefreshSlots();
    RefreshMoneyValue();
}

void HeroUpgradesScreen::OnEnable() {
    InjectIfEmpty();
    if (IGameUIController* hub = gameUIController.Get()) hub->HideHintElements();
    // The hint starts hidden on each opening; OpenHintCloseButton shows it after a purchase made
    // from a slot with a visible tutorial hint.
    if (GameObject* h = hint.Get()) h->SetActive(false);
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    // The coin label is refreshed only at the first start and after a purchase.
    RefreshSlots();
}

void HeroUpgradesScreen::OnDisable() {
    if (IQuestsManager* quests = questsManager.Get()) quests->OnUpgradesScreenOpened();
    // Pairs with the PauseGame call in OnEnable. Both hang on the object's active state, so
    // whatever switches the screen off also resumes the game.
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

// Slots are thrown away rather than updated, because which upgrades appear depends on the spells
// held and the tutorial phase, and each slot keeps the price it was given.
void HeroUpgradesScreen::RefreshSlots() {
    for (const Ref<HeroUpgradeSlot>& s : slots)
        if (HeroUpgradeSlot* slot = s.Get()) {
            // Off at once so the list lays out without it; gone at the frame's end.
            slot->gameObject().SetActive(false);
            Destroy(&slot->gameObject());
        }
    // Cleared before the early return below, so with no game, list or prefab the screen holds no
    // slots instead of Refs to destroyed ones.
    slots.clear();

    const IGameController* game = gameController.Get();
    Transform* list = upgradesList.Get();
    if (!game || !list || !upgradePrefab) return;
    const ITutorialManager* tutorial = tutorialManager.Get();
    // With no tutorial service both flags are false, which gives the full list and no tutorial
    // hint.
    const bool spellTutorial = tutorial && tutorial->GetCurrentTutorialPhase() == TutorialPhaseName::upgradeSpellTutor;
    const bool upgradeTutorial = tutorial && tutorial->GetCurrentTutorialPhase() == TutorialPhaseName::upgradePlayer;

    const std::vector<PlayerUpgradeSettings>& offered = game->GetPlayerUpgradesSettings();
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const PlayerUpgrade upgrade = offered[i].playerUpgrade;
        if (!game->HasSpellByUpgradeType(upgrade)) continue;
        if (upgrade != PlayerUpgrade::FireMagic && spellTutorial) continue;
        GameObject* copy = Instantiate(upgradePrefab.prefab(), list);
        HeroUpgradeSlot* slot = copy ? copy->GetComponent<HeroUpgradeSlot>() : nullptr;
        if (!slot) continue;
        const PlayerUpgradeSettings settings = game->GetPlayerUpgradeSettings(upgrade);
        // The index counts settings entries, not slots created: if entry 0 is skipped above, no
        // slot carries the hint. The tier test ends it after the first purchase, since the rebuild
        // then finds tier 1.
        const bool tutorialSlot = i == 0 && upgradeTutorial && game->GetCurrUpgradeTier(upgrade) == 0;
        // The price is read once, here, and stays fixed in the slot until the next rebuild. The
        // title also fills the description argument, as a placeholder that RefreshState replaces.
        slot->SetInfo(tutorialSlot, upgrade, settings.icon, settings.title, game->GetCurrUpgradeCost(upgrade), this,
                      settings.title);
        slots.emplace_back(slot);
    }
}

void HeroUpgradesScreen::RefreshMoneyValue() {
    const IGameController* game = gameController.Get();
    if (Text* label = moneyValue.Get(); label && game)
        label->SetText(MathHelper::ToShortenedNumber(game->GetSoftCurrencyAmount()));
}

// The slot calls this after the coins are withdrawn and the tier raised, so the rebuilt slots and
// the coin label both read the new values.
void HeroUpgradesScreen::OnUpgradePurchased() {
    RefreshSlots();
    for (const Ref<HeroUpgradeSlot>& s : slots)
        if (HeroUpgradeSlot* slot = s.Get()) slot->RefreshState();
    RefreshMoneyValue();
}

void HeroUpgradesScreen::OpenHintCloseButton() {
    if (GameObject* h = hint.Get()) h->SetActive(true);
}

}  // namespace sky
