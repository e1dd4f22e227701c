// Screen-edge pointers of quest targets and pickups, the badges and the quest
// star, and the two one-time weapon offers.
//
// The pool may hand a pointer that parked itself to another holder; the hub
// keeps a pointer only while the hand-out it was given stands, so it never
// retargets or returns a pointer that is no longer its own.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ITutorialManager.h"
#include "framework/PoolSystem.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/AchievementNotification.h"
#include "ui/FlyingStarController.h"
#include "ui/GameUIController.h"
#include "ui/QuestUIHolder.h"
#include "ui/TheWayScreen.h"

namespace sky {

// Hands out pooled pointers and takes them back, and drives the badges and weapon offers.
// arrowPointers lists the pointers made for targets and questTasksPointers maps a task index to a
// pointer, so the same pointer can sit in both. Access goes through HeldPointer::Get, which gives
// null once the pointer is gone, was handed out again or is parked. TryCreateArrowPointer and
// SetQuestTaskPointer first clear out stale entries; a pointer dropped for an on-screen target
// waits in droppedPointers until the next such call.
ArrowPointer* GameUIController::HeldPointer::Get() const {
    ArrowPointer* p = pointer.Get();
    if (!p || p->HandOutCount() != handOut) return nullptr;
    const PoolSystem* pool = PoolSystem::Instance();
    return pool && pool->IsParked(*p) ? nullptr : p;
}

// A stale entry is cleared without touching the pool, as its pointer may be serving another holder
// by then.
void GameUIController::ReturnHeld(HeldPointer& held) {
    if (ArrowPointer* p = held.Get()) PoolSystem::ReturnToPool(p);
    held = HeldPointer();
}

// Runs ahead of a lookup or creation so that what stays in both containers has a live pointer
// behind it; SetQuestTaskPointer uses such an entry without a null test.
void GameUIController::ForgetStalePointers() {
    std::erase_if(arrowPointers, [](const HeldPointer& h) { return !h.Get(); });
    std::erase_if(questTasksPointers, [](const auto& entry) { return !entry.second.Get(); });
    // A pointer dropped from the list is let go at the next call: one that
    // never parks itself (its target behind the camera, or the canvas hidden
    // so it never updates) would otherwise live on beside its successor.
    // One a quest task still holds stays the task's.
    for (HeldPointer& dropped : droppedPointers) {
        const ArrowPointer* p = dropped.Get();
        const bool taskHeld = p && std::any_of(questTasksPointers.begin(), questTasksPointers.end(),
                                               [p](const auto& entry) { return entry.second.Get() == p; });
        if (!taskHeld) ReturnHeld(dropped);
    }
    droppedPointers.clear();
}

std::vector<Ref<ArrowPointer>> GameUIController::HeldArrowPointers() const {
    std::vector<Ref<ArrowPointer>> out;
    for (const HeldPointer& h : arrowPointers)
        if (ArrowPointer* p = h.Get()) out.emplace_back(p);
    return out;
}

Ref<ArrowPointer> GameUIController::QuestTaskPointer(int taskIdx) const {
    auto it = questTasksPointers.find(taskIdx);
    return it == questTasksPointers.end() ? Ref<ArrowPointer>() : it->second.Held();
}

// The result is empty for a null target, for a target that a listed pointer still follows, and
// when the pool gives nothing. For an on-screen target the first listed pointer is dropped and a
// new one made, unless a second one follows it too, as can happen after SetQuestTaskPointer has
// moved two tasks to one target.
Ref<ArrowPointer> GameUIController::TryCreateArrowPointer(Transform* target, ArrowPointerType pointerType) {
    if (!target) return {};
    ForgetStalePointers();
    auto follows = [target](const HeldPointer& h) {
        const ArrowPointer* p = h.Get();
        return p && p->GetTargetTransform().Get() == target;
    };
    // 1: an on-screen target's first listed pointer is dropped from the list (depth not tested).
    if (Camera* cam = GetCamera().Get()) {
        const Vector3 v = cam->WorldToViewportPoint(target->position());
        // Viewport coordinates run from 0 to 1 across the screen, edges included: (0.5, 1.0) drops
        // the old pointer, while (1.2, 0.5) keeps it and the check below returns empty.
        if (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) {
            if (auto it = std::find_if(arrowPointers.begin(), arrowPointers.end(), follows); it != arrowPointers.end()) {
                // The entry changes lists instead of going back to the pool now;
                // ForgetStalePointers decides at the next call whether a task still holds it.
                droppedPointers.push_back(*it);
                arrowPointers.erase(it);
            }
        }
    }
    // 2
    if (std::any_of(arrowPointers.begin(), arrowPointers.end(), follows)) return {};
    // 3
    const PrefabTemplate<ArrowPointer>& prefab =
        pointerType == ArrowPointerType::Hook ? visibleSelectedHookTutorialPointPrefab : arrowPointerPrefab;
    ArrowPointer* pointer = PoolSystem::GetInstance(prefab);
    if (!pointer) return {};
    pointer->transform().SetParent(pointersHolder.Get(), false);
    pointer->SetTargetTransform(target, pointerType);
    arrowPointers.emplace_back(pointer);
    return Ref<ArrowPointer>(pointer);
}

void GameUIController::SetQuestTaskPointer(int taskIdx, Transform* target, ArrowPointerType pointerType) {
    ForgetStalePointers();
    if (auto it = questTasksPointers.find(taskIdx); it != questTasksPointers.end()) {
        // Retargeted; the pointer keeps its own type.
        ArrowPointer* pointer = it->second.Get();
        pointer->SetTargetTransform(target, pointer->GetPointerType());
        return;
    }
    // The result can be empty, for instance when another holder's pointer already follows the
    // target; the task then gets no entry, and a later call tries again.
    const Ref<ArrowPointer> made = TryCreateArrowPointer(target, pointerType);
    if (ArrowPointer* pointer = made.Get()) questTasksPointers[taskIdx] = HeldPointer(pointer);
}

void GameUIController::RemoveQuestTaskPointer(int idx) {
    auto it = questTasksPointers.find(idx);
    if (it == questTasksPointers.end()) return;
    HeldPointer held = it->second;
    questTasksPointers.erase(it);
    // The list entry goes while the pointer is still held: once it is parked, Get gives null for
    // it and the comparison would no longer match.
    if (ArrowPointer* pointer = held.Get())
        std::erase_if(arrowPointers, [pointer](const HeldPointer& h) { return h.Get() == pointer; });
    ReturnHeld(held);
}

void GameUIController::ClearQuestTasksPointers() {
    std::vector<int> keys;
    // The indices are copied first because RemoveQuestTaskPointer erases from the map, which would
    // invalidate the iterator of a loop over it.
    for (const auto& [idx, held] : questTasksPointers) keys.push_back(idx);
    for (int idx : keys) RemoveQuestTaskPointer(idx);
}

// --- Badges and the quest star --------------------------------------------------

void GameUIController::ShowNewAchievementsIndicator(AchievementInfo* achievementInfo) {
    if (GameObject* badge = achievementsNotificationIndicator.Get()) badge->SetActive(true);
    const ITutorialManager* tutorial = tutorialManager.Get();
    // The badge above is lit in any case; the toast is left out while the quest holder is hidden
    // or a tutorial runs.
    if (!IsLevelHintsEnabled() || (tutorial && tutorial->IsTutorialRunning())) return;
    if (AchievementNotification* toast = achievementNotification.Get()) toast->Show(achievementInfo);
}

void GameUIController::OnStarCollected() {
    TheWayScreen* way = theWayScreen.Get();
    if (!way || !way->IsRewardAvailable()) return;
    if (GameObject* badge = theWayNotificationIndicator.Get()) badge->SetActive(true);
    // Besides the star-track button this shows the tile holder, and so sets both unlock flags.
    SetWayButtonStatus(true);
}

void GameUIController::OnTastComplete(const QuestTask& questTask) {
    const QuestUIHolder* holder = questUIHolder.Get();
    FlyingStarController* stars = flyingStarController.Get();
    if (!holder || !stars) return;
    const Ref<Transform> row = holder->GetTaskUIElement(questTask);
    if (Transform* from = row.Get()) stars->SpawnFlyingStar(from);
}

// --- Weapon offers ----------------------------------------------------------------

void GameUIController::ShowThorWeaponOfferScreen() {
    // An unset key reads as 0, so the offer shows until 1 is stored under it.
    if (PlayerPrefs::GetInt(ThorHammerOfferAcceptedKey, 0) == 1) return;
    if (GameObject* offer = thorWeaponOfferScreen.Get()) offer->SetActive(true);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendAppMetricaEvent("offer_thor_shown");
}

void GameUIController::ShowCapAmericaWeaponOfferScreen() {
    if (PlayerPrefs::GetInt(CapAmericaShieldOfferKey, 0) == 1) return;
    if (GameObject* offer = capAmericaWeaponOfferScreen.Get()) offer->SetActive(true);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendAppMetricaEvent("offer_captain_shown");
}

void GameUIController::AcceptThorWeaponOffer() {
    // The offer closes right after the request, without waiting for an outcome, and also when
    // there is no ads manager.
    if (IAdsManager* ads = adsManager.Get()) ads->ShowAdsForThorWeapon();
    if (GameObject* offer = thorWeaponOfferScreen.Get()) offer->SetActive(false);
}

void GameUIController::DeclineThorWeaponOffer() {
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendAppMetricaEvent("offer_thor_decline");
    if (GameObject* offer = thorWeaponOfferScreen.Get()) offer->SetActive(false);
}

void GameUIController::AcceptCapAmericaWeaponOffer() {
    if (IAdsManager* ads = adsManager.Get()) ads->ShowAdsForCapAmericaWeapon();
    if (GameObject* offer = capAmericaWeaponOfferScreen.Get()) offer->SetActive(false);
}

// Declining is reported from here, accepting is not. Neither writes the offer key, so declining
// alone does not keep the offer from being shown again.
void GameUIController::DeclineCapAmericaWeaponOffer() {
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendAppMetricaEvent("offer_captain_decline");
    if (GameObject* offer = capAmericaWeaponOfferScreen.Get()) offer->SetActive(false);
}

}  // namespace sky
