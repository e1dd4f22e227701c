// The hero's vitals: health and mana with their regeneration, damage as a
// hittable, healing, the death screen, revive, the death fall, respawn,
// stealth, the timed bonuses and the bots in combat with it.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/PostEffectVolume.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/PlayerUpgrade.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

namespace {

constexpr const char* kReviveRewardName = "revive_hero";
constexpr float kDeathFallTime = 2.0f;
constexpr float kDeathRoll = -90.0f;
constexpr int kRespawnWithReloadKey = 1;

// Rounds up, so a small positive amount never reads as nothing: 0.2 shows as "1" and 12.0 as "12".
std::string WholeNumber(float amount) { return fmt::format("{:.0f}", std::ceil(amount)); }

}  // namespace

// --- Hit contract -------------------------------------------------------------------

std::vector<Ref<DebuffInfo>> PlayerController::GetDebuffs() const { return {}; }

bool PlayerController::HasMagicResist(MagicSchool) { return false; }

void PlayerController::ApplyDebuff(DebuffInfo*) {}

void PlayerController::RemoveDebuff(DebuffInfo*, bool) {}

// Empties the caller's list as well as answering false, so entries left from an earlier query
// cannot be taken for conflicts.
bool PlayerController::HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const {
    debuffInfos.clear();
    return false;
}

void PlayerController::ClearAllDebuffs() {}

bool PlayerController::HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const {
    debuffInfo = Ref<DebuffInfo>();
    return false;
}

// Death is derived from health and not stored, and exactly zero counts as dead. Raising
// currentHealth, as ReviveHealth and Respawn do, is all it takes for this to turn false again.
bool PlayerController::IsDead() const { return currentHealth <= 0.0f; }

bool PlayerController::IsInStealth() const { return inStealth; }

void PlayerController::SetTargeted(bool) {}

Transform* PlayerController::GetHitPivot() const { return &transform(); }

int PlayerController::GetEntityLevel() const { return 1; }

void PlayerController::ScalePower(float) {}

// --- Health and mana ---------------------------------------------------------------

float PlayerController::GetMaxHP() const {
    // The upgrade is a fraction of the base: health 100 with an upgrade of 0.25 gives 125. It is
    // asked for on each call, so a new upgrade raises the cap at once while currentHealth waits
    // for a heal.
    const float upgrade = gameController ? gameController->GetPlayerUpgradeValue(PlayerUpgrade::MaxHP) : 0.0f;
    return health * (1.0f + upgrade);
}

void PlayerController::ShowHealth() {
    if (uiController) uiController->SetHealthValue(currentHealth, GetMaxHP());
}

void PlayerController::RegenerateMana(float dt) {
    if (currentHealth <= 0.0f || currentMana >= mana) return;
    const float upgrade = gameController ? gameController->GetPlayerUpgradeValue(PlayerUpgrade::ManaRegen) : 0.0f;
    // Here the upgrade adds to the rate per second and is not a fraction as in GetMaxHP. With mana
    // 100, 99.5 left, a total rate of 2 and dt 0.5, the sum 100.5 is cut to 100.
    currentMana = std::min(currentMana + (manaRegen + upgrade) * dt, mana);
}

void PlayerController::HealthTick() {
    if (currentHealth <= 0.0f) return;
    // The bonus heal gives the whole healthBonusRegenRate on each tick, with no time factor, and
    // the check against GetMaxHP keeps it quiet at full health.
    if (isEndlessHealth && !isFreezeHpMp && currentHealth < GetMaxHP()) Heal(healthBonusRegenRate);
    const float upgrade = gameController ? gameController->GetPlayerUpgradeValue(PlayerUpgrade::HpRegen) : 0.0f;
    // The rate times the frame in which the tick fires, not times its period.
    Heal((hpRegen + upgrade) * Time::deltaTime());
}

// Does not check for death itself; HealthTick does so before calling. A positive amount given to a
// hero at zero health would make IsDead false without the steps of a revive.
void PlayerController::Heal(float amount) {
    currentHealth = std::min(currentHealth + amount, GetMaxHP());
    // The text shows the amount asked for, not the amount gained: a heal of 20 at 95 of 100 ends
    // at 100 and still shows "+20".
    if (amount > 0.0f && uiController)
        uiController->ShowPlayerCombatText("+" + WholeNumber(amount), Color(0.0f, 1.0f, 0.0f, 1.0f));
    ShowHealth();
}

// School and flag are ignored, so every kind of damage counts in full. Health may drop below zero
// and is not clamped, which is why the tests for death use <= 0. As a dead hero returns at the
// top, further hits cannot open the death screen a second time.
void PlayerController::GetDamage(float amount, MagicSchool, bool) {
    // 1. A dead or frozen hero, and no damage (NaN included), change nothing.
    if (currentHealth <= 0.0f || !(amount > 0.0f) || isFreezeHpMp) return;
    // 2.
    if (HoldableObjectController* slot = holdableObjectController.Get()) {
        Ref<HoldableObject> item;
        // The throw stands first in the condition, so a hit knocks the object out of the hero's
        // hands even when there is no quests manager. Swapping the operands would lose that.
        if (slot->ThrowoutHoldableObject(transform().parent(), item) && questsManager)
            questsManager->OnThrownObject(item->GetEntityName());
    }
    // 3-5.
    currentHealth -= amount;
    StartRoutine(CameraShakeByDamage());
    if (uiController) {
        uiController->ShowPlayerCombatText("-" + WholeNumber(amount), Color(1.0f, 0.0f, 0.0f, 1.0f));
        uiController->ShowHitEffect();
    }
    ShowHealth();
    // 6. The hub shows the screen when an ad can revive, else it loses at once.
    if (currentHealth <= 0.0f && uiController)
        uiController->ShowDeathScreen(Callback<>::Bind(this, &PlayerController::RequestRewardForRevive),
                                      Callback<>::Bind(this, &PlayerController::Die));
}

// --- Revive, death, respawn ------------------------------------------------------------

void PlayerController::RequestRewardForRevive() {
    // One callback serves both branches, so the hero goes through RespawnWithReload whether the ad
    // service calls it or this method does.
    const auto dismiss = Callback<>::Bound(this, kRespawnWithReloadKey, [this] { RespawnWithReload(); });
    if (IAdsManager* ads = adsManager.Get())
        ads->RequestRewardedAd(Callback<>::Bind(this, &PlayerController::ReviveHealth), kReviveRewardName, dismiss);
    else
        dismiss();  // no ad service: as an ad that cannot be shown
}

void PlayerController::ReviveHealth() {
    // Sent before the refill, so a listener that runs during the call still finds IsDead true.
    // Mana, position and level stay as they are, unlike in Respawn.
    if (EventSO* channel = revivePlayerEvent.Get()) channel->Invoke();
    currentHealth = GetMaxHP();
    ShowHealth();
}

// Reached through the death screen's callback and not straight from GetDamage, so the hero can be
// at zero health for a while with the controller still enabled. What is switched off here, Respawn
// switches on again.
void PlayerController::Die() {
    // 1-2.
    ChangeState(PlayerState::Idle);
    if (!characterController) characterController = Ref<CharacterController>(GetComponent<CharacterController>());
    SetCharacterControllerEnabled(false);
    currentVelocity = 0.0f;
    inputsActive = false;
    // 3.
    for (const ArmInHand& arm : armsInHand)
        if (GameObject* rig = arm.ArmInstance(); rig && rig->activeSelf()) rig->SetActive(false);
    // 4.
    if (uiController) {
        uiController->HideInteractButton();
        uiController->HideIngameUI();
    }
    // 5.
    StartRoutine(DeathFall());
}

Routine PlayerController::DeathFall() {
    // Taken once, before the loop, so each frame blends from the same pose. Reading the current
    // rotation inside the loop would bend the even turn into a curve.
    const Quaternion start = transform().rotation();
    const Vector3 angles = start.eulerAngles();
    // Pitch and yaw are kept and only the roll changes, so the hero tips over sideways while
    // facing the same way. At 0.5 seconds the blend is 0.5 / 2 = 0.25.
    const Quaternion target = Quaternion::Euler(angles.x, angles.y, kDeathRoll);
    float t = 0.0f;
    while (true) {
        t += Time::deltaTime();
        transform().SetRotation(Quaternion::Slerp(start, target, t / kDeathFallTime));
        co_await NextFrame();
        // Tested after the wait, so the final pose lasts a frame before the death is reported. A
        // Respawn in mid-fall ends the routine, and OnPlayerDeath is then not called from here.
        if (t >= kDeathFallTime) break;
    }
    if (gameController) gameController->OnPlayerDeath();
}

void PlayerController::Respawn(bool withLevelReload) {
    if (withLevelReload) {
        // The game controller counts a death and loads the level again.
        if (gameController) gameController->RestartLevel(true);
        return;
    }
    // 1. Services again; the input handlers stay as they are.
    SystemsManager::InjectSystemsTo(this);
    // 2-3. Switching the object off ends the shake, the death fall and the stealth fade.
    currentVelocity = 0.0f;
    inputsActive = false;
    gameObject().SetActive(false);
    // 4-7.
    MagicReset();
    // Cleared so that a push received before death does not carry the hero off the spot.
    pushVelocity = Vector3::zero();
    PlacePlayerOnSpot();
    playerState = PlayerState::Idle;
    // Standing on the spot: a hero taken from flight or a fall walks and jumps again.
    SetCharacterControllerEnabled(true);
    currJumpVelocity = 0.0f;
    // 8-10.
    currentHealth = GetMaxHP();
    currentMana = mana;
    // Die hid every active arm, but only the one of the current rig comes back.
    if (const ArmInHand* rig = CurrentRig())
        if (GameObject* arm = rig->ArmInstance()) arm->SetActive(true);
    gameObject().SetActive(true);
    // 11-13.
    inputsActive = true;
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendPlayerRespawnEvent();
    ShowHealth();
    // The mana bar takes a fraction, 1 at this point, whereas the health bar takes the value and
    // its maximum.
    if (uiController) uiController->SetManaValue(currentMana / mana);
}

// --- Stealth -----------------------------------------------------------------------------

void PlayerController::StartStealth() {
    // Flag and timer start before the fade, so the fade uses up part of the stealth time. Casting
    // again resets the timer to stealthLength and does not add to it.
    inStealth = true;
    stealthTime = stealthLength;
    if (stealthVolumeEffect) {
        // A second cast fades in from the start again.
        StopRoutine(stealthFade);
        stealthFade = StartRoutine(StealthFadeIn());
    } else if (levelEntitiesManager) {
        levelEntitiesManager->ShowHiddenObjects();
    }
}

Routine PlayerController::StealthFadeIn() {
    float t = 0.0f;
    while (true) {
        t += Time::deltaTime();
        // The weight equals the seconds passed, 0.25 after a quarter second. The clamp is for the
        // last frame, which can overshoot to 1.02 or so.
        if (PostEffectVolume* effect = stealthVolumeEffect.Get()) effect->weight = Mathf::Clamp01(t);
        co_await NextFrame();
        if (t >= 1.0f) break;
    }
    if (levelEntitiesManager) levelEntitiesManager->ShowHiddenObjects();
}

void PlayerController::StealthCountdown(float dt) {
    if (!inStealth || stealthTime <= 0.0f) return;
    stealthTime -= dt;
    // Past this point stealth ends, once: with 0.01 left and dt 0.016 the timer reaches -0.006, is
    // set to 0, and the guard at the top stops later calls. The effect is cut at once, with no
    // fade out.
    if (stealthTime > 0.0f) return;
    inStealth = false;
    stealthTime = 0.0f;
    if (PostEffectVolume* effect = stealthVolumeEffect.Get()) effect->weight = 0.0f;
    if (levelEntitiesManager) levelEntitiesManager->HideHiddenObjects();
    EquipArm(lastMagic);
}

// --- Bonuses, freeze, combat list --------------------------------------------------------

void PlayerController::ApplyTemporaryBonus(TemporaryBonusType bonusType) {
    switch (bonusType) {
        case TemporaryBonusType::MovementSpeed: isMovementBoosted = true; break;
        case TemporaryBonusType::EndlessMana: isEndlessMana = true; break;
        case TemporaryBonusType::EndlessHealth: isEndlessHealth = true; break;
        case TemporaryBonusType::Debuff: break;
    }
}

void PlayerController::CancelTemporaryBonus(TemporaryBonusType bonusType) {
    switch (bonusType) {
        case TemporaryBonusType::MovementSpeed: isMovementBoosted = false; break;
        case TemporaryBonusType::EndlessMana: isEndlessMana = false; break;
        case TemporaryBonusType::EndlessHealth: isEndlessHealth = false; break;
        case TemporaryBonusType::Debuff: break;
    }
}

// While set, GetDamage ignores hits and HealthTick leaves out the bonus heal.
void PlayerController::SetFreezeHpMp(bool isFreeze) { isFreezeHpMp = isFreeze; }

void PlayerController::SetBotCombatState(PatrollingBot* bot, bool inCombat) {
    if (!bot) return;
    std::erase_if(botsInCombat, [](const Ref<PatrollingBot>& b) { return !b; });
    // A bot is listed at most once however often it reports, so a single report of leaving combat
    // is enough to remove it.
    const auto it = std::find(botsInCombat.begin(), botsInCombat.end(), bot);
    if (inCombat && it == botsInCombat.end()) botsInCombat.emplace_back(bot);
    if (!inCombat && it != botsInCombat.end()) botsInCombat.erase(it);
}

bool PlayerController::IsInCombat() const {
    // The list is pruned only in SetBotCombatState, so each reference is tested here; a bot gone
    // since then does not keep the hero in combat.
    return std::any_of(botsInCombat.begin(), botsInCombat.end(), [](const Ref<PatrollingBot>& b) { return b.IsAlive(); });
}

}  // namespace sky
