// Texts, counters, bars and the timed-bonus and debuff tiles.
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/IGameController.h"
#include "framework/MathHelper.h"
#include "framework/PoolSystem.h"
#include "hero/DebuffInfo.h"
#include "ui/BuffUIElement.h"
#include "ui/CurrencyUIElement.h"
#include "ui/DamageEffectCanvas.h"
#include "ui/ExperienceBar.h"
#include "ui/ExtractionModeView.h"
#include "ui/FloatingText.h"
#include "ui/GameUIController.h"
#include "ui/HealthPanel.h"
#include "ui/LabelScaler.h"

namespace sky {
namespace {

// A single NaN or infinite component is enough to fail.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// --- Ad announcement ---------------------------------------------------------------

void GameUIController::ShowAdsAnnouncement(const std::string& text) {
    // Empty text leaves the label as it is, whether shown or hidden; HideAdsAnnouncement is the
    // way to remove it.
    if (text.empty()) return;
    if (Text* label = adsAnnouncementLabel.Get()) {
        label->SetText(text);
        label->gameObject().SetActive(true);
    }
}

void GameUIController::HideAdsAnnouncement() {
    if (Text* label = adsAnnouncementLabel.Get()) {
        label->SetText("");
        label->gameObject().SetActive(false);
    }
}

// --- Floating texts ----------------------------------------------------------------

void GameUIController::SpawnFloatingText(const PrefabTemplate<FloatingText>& prefab, const std::string& text,
                                         const Vector3& screenPoint, const Color& color) {
    // The third component of a projected point is its depth from the camera, which has no use in
    // placing a label, so it is set to zero.
    const Vector3 at(screenPoint.x, screenPoint.y, 0.0f);
    FloatingText* label = PoolSystem::GetInstanceAtPosition(prefab, at, combatTextHolder.Get());
    if (!label) return;
    // Text and color are set on every spawn because a pooled label may still carry those of its
    // last use.
    label->SetText(text);
    label->SetColor(color);
    if (LabelScaler* pop = label->GetComponent<LabelScaler>()) pop->RunAnim();
}

// Unlike ShowCombatText, this has no test for being in view, so a text is spawned for a point
// beside or behind the camera as well.
void GameUIController::ShowStatusText(const std::string& text, const Vector3& worldPoint, const Color& color) {
    Camera* cam = GetCamera().Get();
    if (!statusTextPrefab || !cam || !IsFinite(worldPoint)) return;
    const Vector3 screen = cam->WorldToScreenPoint(worldPoint);
    // A finite world point can still project to a non-finite one, so the result is tested again
    // before it places a label.
    if (!IsFinite(screen)) return;
    SpawnFloatingText(statusTextPrefab, text, screen, color);
}

void GameUIController::ShowCombatText(const std::string& text, const Vector3& worldPoint, const Color& color) {
    Camera* cam = GetCamera().Get();
    if (!combatTextPrefab || !cam || !IsFinite(worldPoint)) return;
    // Only in view sideways and in front of the camera; up and down are not tested.
    const Vector3 viewport = cam->WorldToViewportPoint(worldPoint);
    // Both side edges count as in view: 0 and 1 pass, 1.2 does not. The test is written as a
    // negated range so that NaN, which fails every comparison, is dropped too.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.z >= 0.0f)) return;
    const Vector3 screen = cam->WorldToScreenPoint(worldPoint);
    if (!IsFinite(screen)) return;
    SpawnFloatingText(combatTextPrefab, text, screen, color);
}

void GameUIController::ShowPlayerCombatText(const std::string& text, const Color& color) {
    if (HealthPanel* panel = healthPanel.Get()) panel->ShowCombatText(text, color);
}

// --- Health, mana, flash, extraction view ----------------------------------------------

void GameUIController::SetHealthValue(float currentHealth, float maxHealth) {
    if (HealthPanel* panel = healthPanel.Get()) panel->SetHealth(currentHealth, maxHealth);
}

void GameUIController::SetManaValue(float currentManaPercent) {
    if (HealthPanel* panel = healthPanel.Get()) panel->SetMana(currentManaPercent);
}

void GameUIController::ShowHitEffect() {
    if (DamageEffectCanvas* flash = damageScreen.Get()) flash->Show();
}

void GameUIController::ShowExtractionView(bool toggle) {
    ExtractionModeView* view = extractionModeView.Get();
    if (!view) return;
    if (toggle) view->Activate();
    else view->Deactivate();
}

// --- Counters --------------------------------------------------------------------------

void GameUIController::SetEnemiesCount(int count) {
    if (Text* label = enemiesLeftLabel.Get()) label->SetText(fmt::format("Enemies left: {}", count));
}

// Switches the label's parent rather than the label, so everything under that parent shows or
// hides with it. A label without a parent is left alone.
void GameUIController::SetInventoryVisibility(bool visible) {
    Text* label = inventorySlotsLabel.Get();
    if (!label) return;
    if (Transform* parent = label->transform().parent()) parent->gameObject().SetActive(visible);
}

void GameUIController::SetInventoryFillInfo(int freeSlots, int inventorySize) {
    // An inventory of no size reads full rather than dividing by zero.
    const float fill = inventorySize > 0
                           ? 1.0f - static_cast<float>(freeSlots) / static_cast<float>(inventorySize)
                           : 1.0f;
    // The bar shows the used share: 5 free slots of 20 give 1 - 0.25 = 0.75, and the label below
    // reads 15/20 in white. With no free slots the bar is full and 20/20 turns red.
    if (Image* bar = inventoryBar.Get()) bar->SetFillAmount(fill);
    if (Text* label = inventorySlotsLabel.Get()) {
        label->SetText(fmt::format("{}/{}", inventorySize - freeSlots, inventorySize));
        label->SetColor(freeSlots > 0 ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
    }
}

// The amount is read from the game controller rather than passed in, so a repeated call only
// redraws the current value. The visual state is off at zero coins, while the hard currency
// counter keeps it on at any amount.
void GameUIController::OnSoftCurrencyAmountChanged() {
    IGameController* game = gameController.Get();
    CurrencyUIElement* counter = currencyLabel.Get();
    if (!game || !counter) return;
    const int coins = game->GetSoftCurrencyAmount();
    counter->SetLabelText(MathHelper::ToShortenedNumber(coins));
    counter->SetVisualState(coins > 0);
}

void GameUIController::OnHardCurrencyAmountChanged() {
    IGameController* game = gameController.Get();
    CurrencyUIElement* counter = hardCurrencyLabel.Get();
    if (!game || !counter) return;
    counter->SetLabelText(MathHelper::ToShortenedNumber(game->GetHardCurrencyAmount()));
    counter->SetVisualState(true);
}

void GameUIController::OnResourceAmountChanged(DropType, int) {}

void GameUIController::OnStarsGained() { RefreshStarsLabel(); }

// Shows the current total instead of adding to the old text, so it can be called at any time
// without counting stars twice.
void GameUIController::RefreshStarsLabel() {
    IGameController* game = gameController.Get();
    Text* label = starsCountLabel.Get();
    if (game && label) label->SetText(fmt::format("{}", game->GetResourceCount(DropType::Stars)));
}

// The first entry for a school wins if the list holds duplicates. A school without an entry gives
// null, which the caller must expect.
std::shared_ptr<Sprite> GameUIController::GetMagicSchoolIcon(MagicSchool magicSchool) const {
    for (const MagicSchoolIconInfo& info : magicSchoolIcons)
        if (info.magicSchool == magicSchool) return info.icon;
    return nullptr;
}

// --- Experience bar ----------------------------------------------------------------------

void GameUIController::RefreshExperienceBar(int level, int currExp, int neededExp, bool forced) {
    if (ExperienceBar* bar = experienceBar.Get()) bar->RefreshExperienceBar(level, currExp, neededExp, forced);
}

void GameUIController::OnPlayerLevelUp() {
    if (ExperienceBar* bar = experienceBar.Get()) bar->OnPlayerLevelUp(LevelLabelAnimHash);
}

void GameUIController::SpawnExpArrows(int level, int currExp, int neededExp, int expToAdd) {
    if (ExperienceBar* bar = experienceBar.Get()) bar->CreateMovingArrows(level, currExp, neededExp, expToAdd);
}

// --- Timed-bonus and debuff tiles ------------------------------------------------------------

BuffUIElement* GameUIController::TakeTile() {
    // Both the tile and its holder may be absent. No tile gives null, which the callers test; with
    // no holder the tile keeps the parent the pool gave it.
    BuffUIElement* tile = PoolSystem::GetInstance(buffElementPrefab);
    if (tile && buffsListHolder) tile->transform().SetParent(buffsListHolder.Get(), false);
    return tile;
}

// Keeps one recorded tile per bonus type. A bonus that is already shown gets only its new
// remaining time; the icon and fullLength are used just when a new tile is set up.
void GameUIController::AddBuffIndication(TemporaryBonusType bonusType, float length, float fullLength) {
    // The entry alone is not enough: if its reference is empty, the code goes on to take a new
    // tile.
    if (auto it = tempBonusesSlots.find(bonusType); it != tempBonusesSlots.end() && it->second) {
        it->second->SetDuration(length);
        return;
    }
    BuffUIElement* tile = TakeTile();
    if (!tile) return;
    std::shared_ptr<Sprite> icon;
    bool bonus = true;
    switch (bonusType) {
        case TemporaryBonusType::EndlessHealth: icon = healthBonusIcon; break;
        case TemporaryBonusType::EndlessMana: icon = manaBonusIcon; break;
        case TemporaryBonusType::MovementSpeed: icon = movementBonusIcon; break;
        default: bonus = false; break;  // recorded without set-up
    }
    // Remaining and full time are passed apart, so a bonus can start partly used, for example with
    // 10 seconds left of 30.
    if (bonus) tile->SetBuffInfo(bonusType, std::move(icon), length, fullLength, true);
    // Assignment by key replaces an entry whose tile is gone, where an insert would leave the old
    // one in place.
    tempBonusesSlots[bonusType] = Ref<BuffUIElement>(tile);
}

// Debuffs are keyed by the instance ID of their info object, so applying the same one again renews
// its tile, while two different debuffs get a tile each.
void GameUIController::AddDebuffIndication(DebuffInfo* debuffInfo) {
    if (!debuffInfo) return;
    auto it = debuffsSlots.find(debuffInfo->GetInstanceID());
    if (it != debuffsSlots.end()) {
        // A recorded tile counts as running only while its object is active. An inactive one is
        // passed over, and a new tile takes its place in the record.
        if (BuffUIElement* tile = it->second.second.Get(); tile && tile->gameObject().activeSelf()) {
            tile->RestoreDuration();
            return;
        }
    }
    BuffUIElement* tile = TakeTile();
    if (!tile) return;
    // The duration is given as both remaining and full time, so a new debuff tile starts full.
    tile->SetBuffInfo(TemporaryBonusType::Debuff, debuffInfo->Icon(), debuffInfo->Duration(), debuffInfo->Duration(),
                      false);
    debuffsSlots[debuffInfo->GetInstanceID()] = {Ref<DebuffInfo>(debuffInfo), Ref<BuffUIElement>(tile)};
}

// Only the record is removed; the tile is not touched here. The next AddBuffIndication for this
// type therefore takes a new tile. An unknown type does nothing.
void GameUIController::RemoveBuffIndication(TemporaryBonusType bonusType) { tempBonusesSlots.erase(bonusType); }

// Covers the three types that AddBuffIndication sets up, since other types are recorded with a
// tile that never got its bonus info. The loop erases no entries, and debuff tiles are kept
// elsewhere and not reset.
void GameUIController::ResetBuffIndication() {
    for (const auto& [type, tile] : tempBonusesSlots) {
        const bool resettable = type == TemporaryBonusType::MovementSpeed || type == TemporaryBonusType::EndlessMana ||
                                type == TemporaryBonusType::EndlessHealth;
        if (resettable && tile) tile->Reset();
    }
}

// Uses find because indexing would add an entry for an unknown type. An empty result can mean
// either no entry or one whose tile is gone.
Ref<BuffUIElement> GameUIController::BonusTile(TemporaryBonusType type) const {
    auto it = tempBonusesSlots.find(type);
    return it == tempBonusesSlots.end() ? Ref<BuffUIElement>() : it->second;
}

// The tile may be inactive, because an ended debuff keeps its record until the same one is applied
// again. A caller that needs a running debuff must check for that.
Ref<BuffUIElement> GameUIController::DebuffTile(const DebuffInfo& debuff) const {
    auto it = debuffsSlots.find(debuff.GetInstanceID());
    return it == debuffsSlots.end() ? Ref<BuffUIElement>() : it->second.second;
}

}  // namespace sky
