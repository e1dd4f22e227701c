/*
 * Runs a chest that the hero opens from close by, for nothing, for resources, or after a rewarded
 * ad. Start merges the authored needs and builds one display line per resource type; a timed check
 * then shows the interact button while the hero is inside the bounds and facing the chest. The
 * button leads, directly or through the ad, to StartLootingProcess, which starts the
 * DepositResources routine if the hero can pay. The routine takes one unit at a time and ends in
 * ActivationEnd, which spawns the loot and may remove the chest.
 */
#include "flow/ActivatableContainer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "flow/DropInfo.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/LootObject.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SoundType.h"
#include "framework/SpatialBounds.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void ActivatableContainer::Describe(TypeBuilder<ActivatableContainer>& t) {
    t.Base<MonoBehaviour>();
    t.Field("neededResources", &ActivatableContainer::neededResources);
    t.Field("depositInterval", &ActivatableContainer::depositInterval).NonNegative();
    t.Field("resSlotPrefab", &ActivatableContainer::resSlotPrefab);
    t.Field("listTransform", &ActivatableContainer::listTransform);
    t.Field("depositPivot", &ActivatableContainer::depositPivot);
    t.Field("lootPivot", &ActivatableContainer::lootPivot);
    t.Field("lootInfo", &ActivatableContainer::lootInfo);
    t.Field("animator", &ActivatableContainer::animator);
    t.Field("destructionEffect", &ActivatableContainer::destructionEffect);
    t.Field("effectsPivot", &ActivatableContainer::effectsPivot);
    t.Field("decorativeEffect", &ActivatableContainer::decorativeEffect);
    t.Field("removeAfterActivation", &ActivatableContainer::removeAfterActivation);
    t.Field("removalDelay", &ActivatableContainer::removalDelay).NonNegative();
    t.Field("title", &ActivatableContainer::title);
    t.Field("interactIcon", &ActivatableContainer::interactIcon);
    t.Field("isVisible", &ActivatableContainer::isVisible);
    t.Field("isPremium", &ActivatableContainer::isPremium);
    t.Check([](const ActivatableContainer& chest) {
        // The refusal names the exact entry: a bad second one is reported as
        // neededResources[1].Amount. An empty list passes and makes a chest that costs nothing.
        for (std::size_t i = 0; i < chest.neededResources.size(); ++i)
            if (chest.neededResources[i].Amount < 1)
                return Refusal{fmt::format("neededResources[{}].Amount", i), "must be at least 1"};
        return Refusal{};
    });
    t.Inject("gameController", &ActivatableContainer::gameController);
    t.Inject("dropManager", &ActivatableContainer::dropManager);
    t.Inject("soundManager", &ActivatableContainer::soundManager);
    t.Inject("gameUIController", &ActivatableContainer::gameUIController);
    t.Inject("analyticsManager", &ActivatableContainer::analyticsManager);
    t.Inject("levelEntitiesManager", &ActivatableContainer::levelEntitiesManager);
    t.Inject("adsManager", &ActivatableContainer::adsManager);
    // ActivationEnd asks for this method by the same string in its delayed Invoke, so the two
    // names must stay equal.
    t.Method("Destruct", &ActivatableContainer::Destruct);
}

const DropInfo* ActivatableContainer::GetDropInfo() const { return lootInfo.Get(); }

std::string ActivatableContainer::GetEntityName() const { return title.empty() ? gameObject().name() : title; }

int ActivatableContainer::StillNeeded(DropType type) const {
    // A type the chest does not ask for counts as 0, and the lookup adds no entry to the map.
    const auto it = stillNeededResources.find(type);
    return it == stillNeededResources.end() ? 0 : it->second;
}

// --- Set-up and the proximity check ------------------------------------------------

void ActivatableContainer::Start() {
    isDepositing = false;
    // Must come before the rest of Start, which already uses the drop manager and the level
    // entities manager.
    SystemsManager::InjectSystemsTo(this);
    boundsChest = Ref<SpatialBounds>(GetComponent<SpatialBounds>());
    // The hero is looked up once, here. If there is none yet, the reference stays unset and
    // PlayerCheckProcess returns without showing a button.
    if (PlayerController* hero = world().FindObjectOfType<PlayerController>()) transformPlayer = Ref<Transform>(&hero->transform());
    slowUpdateProc.emplace([this] { PlayerCheckProcess(); }, IntervalPlayerNearCheck);

    currAmount = 0;
    fullAmount = 0;
    for (const DropUnit& unit : neededResources) {
        fullAmount += unit.Amount;
        // Needs of A 3, B 2, A 4 become A 7 and B 2, with fullAmount 9. Later code relies on
        // `needs` having one entry per type.
        const auto same = std::find_if(needs.begin(), needs.end(),
                                       [&](const DropUnit& n) { return n.DropType == unit.DropType; });
        if (same != needs.end()) {
            Log::Warning("ActivatableContainer \"{}\": {} is needed twice; the amounts are added up", gameObject().name(),
                         EnumToString(unit.DropType));
            same->Amount += unit.Amount;
            stillNeededResources[unit.DropType] = same->Amount;
            // The first entry already made the line for this type, so its amount is raised instead
            // of adding a second line.
            if (NeededResourceSlot* slot = resourcesListSlots[unit.DropType].Get())
                slot->SetData(dropManager ? dropManager->GetWorldLootInfo(unit.DropType).icon : nullptr, same->Amount, 0);
            continue;
        }
        needs.push_back(unit);
        stillNeededResources[unit.DropType] = unit.Amount;
        // The display is optional: without a prefab or slot component the reference stays null,
        // later updates skip it, and the chest still takes payment.
        GameObject* line = resSlotPrefab ? Instantiate(resSlotPrefab.prefab(), listTransform.Get()) : nullptr;
        NeededResourceSlot* slot = line ? line->GetComponent<NeededResourceSlot>() : nullptr;
        if (slot) slot->SetData(dropManager ? dropManager->GetWorldLootInfo(unit.DropType).icon : nullptr, unit.Amount, 0);
        resourcesListSlots[unit.DropType] = Ref<NeededResourceSlot>(slot);
    }
    // With no units to take, CheckGivenResources would never run to set this. The flag also lets
    // StartLootingProcess skip the payment check, which fails without a game controller.
    if (fullAmount == 0) canBeActivated = true;

    if (levelEntitiesManager) levelEntitiesManager->RegisterLevelEntity(this);
    // Comes last because it may switch the object off, and set-up and registration are finished by
    // then.
    SetVisibleForPlayer(isVisible);
}

void ActivatableContainer::Update() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate(Time::deltaTime());
}

void ActivatableContainer::OnDestroy() {
    // An opened chest was already unregistered in ActivationEnd, so for it this is a repeated
    // call.
    if (levelEntitiesManager) levelEntitiesManager->UnregisterLevelEntity(this);
}

bool ActivatableContainer::PlayerLooksAtMe() const {
    const Transform* hero = transformPlayer.Get();
    if (!hero) return false;
    // Vector3::Angle counts vectors too short to give a direction as 0 degrees.
    return Vector3::Angle(hero->forward(), transform().position() - hero->position()) < LookAngle;
}

void ActivatableContainer::PlayerCheckProcess() {
    // Once the chest is being opened the button must not return; StartLootingProcess has hidden it
    // by then.
    if (chestAlreadyOpened) return;
    const Transform* hero = transformPlayer.Get();
    const SpatialBounds* bounds = boundsChest.Get();
    if (!hero || !bounds) return;
    const bool inside = bounds->ContainsWorldPoint(hero->position());
    // `isOpenButtonInteract` remembers that this chest has its button up, so the UI is called only
    // when that changes and not at every check.
    if (inside && !isOpenButtonInteract) {
        if (PlayerLooksAtMe()) {
            if (gameUIController)
                gameUIController->ShowInteractButton(Callback<>::Bind(this, &ActivatableContainer::OnOpenButton),
                                                     OpenTitle, interactIcon, true);
            isOpenButtonInteract = true;
        }
        return;
    }
    // The flag also keeps a chest the hero is far from from hiding a button that another object
    // has shown.
    if (isOpenButtonInteract && (!inside || !PlayerLooksAtMe())) {
        if (gameUIController) gameUIController->HideInteractButton();
        isOpenButtonInteract = false;
    }
}

// --- Opening -------------------------------------------------------------------------

void ActivatableContainer::OnOpenButton() {
    // The ad comes before the resource check, not in place of it: StartLootingProcess still asks
    // for the needed resources afterwards.
    if (isPremium) {
        WatchAdsToOpen();
    } else {
        StartLootingProcess();
    }
}

void ActivatableContainer::WatchAdsToOpen() {
    // No dismiss action: an ad that is not shown or pays nothing leaves the chest closed.
    if (adsManager)
        adsManager->RequestRewardedAd(Callback<>::Bind(this, &ActivatableContainer::StartLootingProcess), title, {});
}

bool ActivatableContainer::HeroHoldsEverythingNeeded() const {
    // Without a game controller nothing can be counted, so the chest is taken as not affordable.
    // With a controller and an empty list the result is true.
    if (!gameController) return false;
    return std::all_of(needs.begin(), needs.end(), [this](const DropUnit& n) {
        return gameController->GetResourceCount(n.DropType) >= StillNeeded(n.DropType);
    });
}

void ActivatableContainer::StartLootingProcess() {
    // DepositResources sets this flag and does not clear it when it ends, so a late second call,
    // such as another ad callback, cannot start a second payout.
    if (isDepositing) return;
    if (gameUIController) gameUIController->HideInteractButton();
    // Besides matching the hidden button, this is what lets PlayerCheckProcess show it again if
    // the payment check below turns the hero down.
    isOpenButtonInteract = false;
    // Nothing is taken before the hero can pay it all, so no chest keeps a
    // part payment that a reload would lose; the button comes back.
    if (!canBeActivated && !HeroHoldsEverythingNeeded()) return;
    // Set before the routine starts, so the proximity check cannot bring the button back while
    // units are still being taken.
    chestAlreadyOpened = true;
    isActivating = true;
    StartRoutine(DepositResources());
}

Routine ActivatableContainer::DepositResources() {
    isDepositing = true;
    for (const DropUnit& need : needs) {
        const DropType type = need.DropType;
        // The hero's count is read again for each unit because it can change during the waits
        // between them.
        while (StillNeeded(type) > 0 && gameController && gameController->GetResourceCount(type) > 0) {
            gameController->WithdrawResource(type, 1);
            stillNeededResources[type] -= 1;
            currAmount += 1;
            const WorldLootInfo info = dropManager ? dropManager->GetWorldLootInfo(type) : WorldLootInfo{};
            // The line shows what has been given: 5 needed with 3 still missing shows 2.
            if (NeededResourceSlot* slot = resourcesListSlots[type].Get())
                slot->SetData(info.icon, need.Amount, need.Amount - StillNeeded(type));
            // The unit flies from the hero into the chest.
            const Transform* hero = transformPlayer.Get();
            // Only for show: the unit is already withdrawn and counted, so a missing hero, prefab
            // or pooled object does not affect the payment.
            if (hero && info.lootObjectPrefab)
                if (LootObject* unit = PoolSystem::GetInstanceAtPosition(info.lootObjectPrefab, hero->position()))
                    unit->DepositTo(depositPivot ? depositPivot->position() : transform().position(), {});
            CheckGivenResources();
            // The wait also follows the last unit, so the chest opens one interval after the
            // payment is complete.
            co_await WaitForSeconds(depositInterval);
        }
    }
    // A chest with no needs skips the loop and gets here at once.
    ActivationEnd();
}

void ActivatableContainer::CheckGivenResources() {
    // Called after each unit, but it acts only when the total over all types is reached: with 9
    // needed, the first eight calls return here.
    if (currAmount < fullAmount) return;
    isActivating = true;
    canBeActivated = true;
    if (Transform* list = listTransform.Get()) list->gameObject().SetActive(false);
}

void ActivatableContainer::ActivationEnd() {
    isActivating = false;
    canBeActivated = false;
    // Done now and not left to OnDestroy, since an opened chest can stay in the scene for the
    // removal delay or for good.
    if (levelEntitiesManager) levelEntitiesManager->UnregisterLevelEntity(this);
    if (Animator* anim = animator.Get()) {
        // With an animator the chest stays in place unless removeAfterActivation is set, and then
        // goes after removalDelay. Without one it is destroyed straight away.
        anim->SetEnabled(true);
        if (removeAfterActivation) Invoke("Destruct", removalDelay);
    } else {
        // The lines below still use this object and its transform, so they depend on Destroy not
        // deleting it at once.
        Destruct();
    }
    if (ParticleSystem* sparkle = decorativeEffect.Get()) sparkle->Stop();
    if (soundManager) soundManager->PlayClip(SoundType::OpenChest, AudioSourceType::Effects);
    // Without a loot pivot the loot appears at the chest's own position.
    if (dropManager)
        dropManager->SpawnLootOnPoint(lootInfo.Get(), lootPivot ? lootPivot->position() : transform().position(), 0);
    if (analyticsManager) analyticsManager->SendEnvironmentActivationEvent(title);
}

void ActivatableContainer::Destruct() {
    // The effect is a separate pooled instance, so it can outlast the chest. It is placed first,
    // while the chest's position is still at hand.
    if (destructionEffect)
        PoolSystem::GetInstanceAtPosition(destructionEffect,
                                          effectsPivot ? effectsPivot->position() : transform().position());
    Destroy(gameObject());
}

// --- Visibility ------------------------------------------------------------------------

void ActivatableContainer::SetVisibleForPlayer(bool visible) {
    // A chest authored as visible ignores the argument and is never switched off here. One
    // authored as hidden follows it: Start passes false and switches it off, and a later call with
    // true brings it back.
    if (isVisible) {
        isVisibleForPlayer = true;
        return;
    }
    isVisibleForPlayer = visible;
    gameObject().SetActive(visible);
}

}  // namespace sky
