/*
 * Sells a change of terrain for resources, one unit at a time, while the hero stands in the
 * trigger. Trigger calls start a countdown, Update runs it down, and DepositResources takes a unit
 * and swaps the parts once everything is paid. The amounts still needed, the paid total and the
 * full total must change together, as the slots and the swap are worked out from them. A stored
 * state comes back through SetRelevantState and RestorePaid, which share the same setup and swap
 * code.
 */
#include "world/TerrainPartSwap.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/LootObject.h"
#include "flow/WorldLootInfo.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "world/ITerrainPartsManager.h"
#include "world/TerrainPartsState.h"

namespace sky {

void TerrainPartSwap::Describe(TypeBuilder<TerrainPartSwap>& t) {
    t.Base<MonoBehaviour>();
    t.Field("defaultTerrainPart", &TerrainPartSwap::defaultTerrainPart);
    t.Field("terrainPartToReplaceWith", &TerrainPartSwap::terrainPartToReplaceWith);
    t.Field("buildingEffect", &TerrainPartSwap::buildingEffect);
    t.Field("resSlotPrefab", &TerrainPartSwap::resSlotPrefab);
    t.Field("listTransform", &TerrainPartSwap::listTransform);
    t.Field("depositPivot", &TerrainPartSwap::depositPivot);
    t.Field("neededResources", &TerrainPartSwap::neededResources);
    t.Inject("gameController", &TerrainPartSwap::gameController);
    t.Inject("dropManager", &TerrainPartSwap::dropManager);
    t.Inject("terrainPartsManager", &TerrainPartSwap::terrainPartsManager);
    t.Inject("soundManager", &TerrainPartSwap::soundManager);
    t.Check([](const TerrainPartSwap& s) {
        const auto& needs = s.neededResources;
        for (std::size_t i = 0; i < needs.size(); ++i) {
            if (needs[i].Amount <= 0)
                return Refusal{fmt::format("neededResources[{}].Amount", i), "must be greater than 0"};
            // Amounts are kept by type, so a repeated type would overwrite its need while both
            // count toward the total. Entries of 3 and 5 would leave 5 to pay against a total of
            // 8, and the swap would never come.
            for (std::size_t j = 0; j < i; ++j)
                if (needs[j].DropType == needs[i].DropType)
                    return Refusal{fmt::format("neededResources[{}].DropType", i), "must not list a type twice"};
        }
        return Refusal{};
    });
}

void TerrainPartSwap::Inject() {
    if (SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
}

void TerrainPartSwap::Start() {
    if (!gameController || !terrainPartsManager) Inject();
    SetUpNeeds();
}

void TerrainPartSwap::SetUpNeeds() {
    // Start, RestorePaid and DepositResources all call this, in whatever order they come. A second
    // pass would wipe the payments already counted.
    if (needsSetUp) return;
    needsSetUp = true;
    currAmount = 0;
    fullAmount = 0;
    // Zero or less means that no countdown is running.
    nextDeposingTimeLeft = -1.0f;
    stillNeededResources.clear();
    for (const DropUnit& unit : neededResources) {
        stillNeededResources[unit.DropType] = unit.Amount;
        fullAmount += unit.Amount;
        // The slot list is optional. The need is recorded before this test, so a site without
        // slots can still be paid.
        if (!resSlotPrefab || !listTransform) continue;
        const NeededResourceSlot* slotTemplate = resSlotPrefab.Get();
        GameObject* made = slotTemplate ? Instantiate(resSlotPrefab.prefab(), listTransform.Get(), false) : nullptr;
        NeededResourceSlot* slot = made ? made->GetComponent<NeededResourceSlot>() : nullptr;
        if (!slot) continue;
        resourcesListSlots[unit.DropType] = Ref<NeededResourceSlot>(slot);
        RefreshSlot(unit.DropType);
    }
}

int TerrainPartSwap::StillNeeded(DropType type) const {
    const auto it = stillNeededResources.find(type);
    return it == stillNeededResources.end() ? 0 : it->second;
}

void TerrainPartSwap::RefreshSlot(DropType type) {
    const auto it = resourcesListSlots.find(type);
    NeededResourceSlot* slot = it == resourcesListSlots.end() ? nullptr : it->second.Get();
    if (!slot) return;
    const auto need = std::find_if(neededResources.begin(), neededResources.end(),
                                   [type](const DropUnit& u) { return u.DropType == type; });
    if (need == neededResources.end()) return;
    std::shared_ptr<Sprite> icon;
    if (const IDropManager* drops = dropManager.Get()) icon = drops->GetWorldLootInfo(type).icon;
    // The paid share is derived from what is left: with 10 needed and 7 still open, the slot gets
    // 10 and 3.
    slot->SetData(icon, need->Amount, need->Amount - StillNeeded(type));
}

void TerrainPartSwap::SetActive(bool value) {
    active = value;
    if (Transform* list = listTransform.Get()) list->gameObject().SetActive(value);
}

void TerrainPartSwap::SetRelevantState(bool swapped) {
    if (!gameController || !terrainPartsManager) Inject();
    SetPartsState(swapped);
}

void TerrainPartSwap::SetPartsState(bool activated) {
    // The two parts always get opposite states, and either may be absent.
    if (GameObject* part = defaultTerrainPart.Get()) part->SetActive(!activated);
    if (GameObject* part = terrainPartToReplaceWith.Get()) part->SetActive(activated);
    if (!activated) {
        // A stored unfinished site stays payable and is not reported.
        replaced = false;
        return;
    }
    if (!terrainPartsManager) Inject();
    if (ITerrainPartsManager* manager = terrainPartsManager.Get()) manager->OnTerrainPartChange(this);
    replaced = true;
    // Any countdown in progress is dropped, as nothing is left to pay.
    nextDeposingTimeLeft = -1.0f;
}

void TerrainPartSwap::RestorePaid(const std::vector<PaidResource>& paid) {
    // Restoring may come before Start, so the needs are set up here; the later call from Start
    // then leaves the restored amounts alone. The full total must be above 0 for the swap at the
    // end, or a site with no needs would count as paid, 0 against 0.
    SetUpNeeds();
    if (replaced) return;
    for (const PaidResource& unit : paid) {
        auto it = stillNeededResources.find(unit.DropType);
        if (it == stillNeededResources.end() || unit.Amount <= 0) continue;
        // A stored amount above the need is cut down to it: 8 stored against 5 needed counts as 5,
        // which keeps the need from going negative.
        const int taken = std::min(unit.Amount, it->second);
        it->second -= taken;
        currAmount += taken;
        RefreshSlot(unit.DropType);
    }
    // Paid in full but not swapped (the run ended in between): swap now.
    if (fullAmount > 0 && currAmount >= fullAmount) SetPartsState(true);
}

// --- Payment ---------------------------------------------------------------------------

void TerrainPartSwap::HeroInside(const Collider& other) {
    if (!active || other.gameObject().tag() != PlayerTag) return;
    // Stay calls repeat while the hero is inside, so the countdown starts only when none is
    // running; restarting it each time would keep it from ending. After a deposit the next stay
    // call starts another one.
    if (nextDeposingTimeLeft <= 0 && !replaced) nextDeposingTimeLeft = DepositInterval;
}

void TerrainPartSwap::OnTriggerEnter(Collider& other) { HeroInside(other); }
void TerrainPartSwap::OnTriggerStay(Collider& other) { HeroInside(other); }

void TerrainPartSwap::OnTriggerExit(Collider& other) {
    if (other.gameObject().tag() != PlayerTag) return;
    // Leaving cancels the countdown, so time already spent inside does not carry over to the next
    // visit.
    if (nextDeposingTimeLeft > 0) nextDeposingTimeLeft = -1.0f;
}

void TerrainPartSwap::Update() {
    if (nextDeposingTimeLeft <= 0) return;
    nextDeposingTimeLeft -= Time::deltaTime();
    // The crossing to zero or below happens once per countdown, which gives one unit for each
    // interval.
    if (nextDeposingTimeLeft <= 0) DepositResources();
}

void TerrainPartSwap::DepositResources() {
    SetUpNeeds();
    if (replaced) return;
    IGameController* game = gameController.Get();
    if (!game) return;
    const PlayerController* hero = game->GetPlayerController().Get();
    // The order of neededResources sets the order of payment. A type the hero has run out of is
    // passed over, so a later type can be paid first. If none fits, including when the list is
    // empty, nothing happens.
    const auto pick = std::find_if(neededResources.begin(), neededResources.end(), [&](const DropUnit& u) {
        return StillNeeded(u.DropType) > 0 && game->GetResourceCount(u.DropType) >= 1;
    });
    if (pick == neededResources.end()) return;
    const DropType type = pick->DropType;
    // The withdrawal saves the stock first; then the unit is kept as paid.
    game->WithdrawResource(type, 1);
    // The need and the total move by the same single unit, before the manager and the slot are
    // told.
    stillNeededResources[type] -= 1;
    currAmount += 1;
    if (!terrainPartsManager) Inject();
    if (ITerrainPartsManager* manager = terrainPartsManager.Get()) manager->OnResourcePaid(this, type);
    RefreshSlot(type);
    if (const IDropManager* drops = dropManager.Get()) {
        const WorldLootInfo info = drops->GetWorldLootInfo(type);
        const Vector3 from = hero ? hero->transform().position() : transform().position();
        // The flying loot is only for show: the unit is already counted, so a missing prefab or
        // pooled object costs no progress. It starts at the hero, or at the site if there is none.
        if (info.lootObjectPrefab)
            if (LootObject* loot = PoolSystem::GetInstanceAtPosition(info.lootObjectPrefab, from)) {
                const Transform* pivot = depositPivot.Get();
                loot->DepositTo(pivot ? pivot->position() : transform().position(), Callback<>());
            }
    }
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::CoinDing, AudioSourceType::Effects);
    if (currAmount >= fullAmount) {
        SetPartsState(true);
        // The effect belongs to the live payment that completes the site; a swap made while
        // restoring does not play it.
        if (ParticleSystem* effect = buildingEffect.Get()) effect->Play();
    }
}

}  // namespace sky
