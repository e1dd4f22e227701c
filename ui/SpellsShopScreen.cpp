/*
 * Filters the hero's weapon records down to the spells on offer and builds one slot for each.
 * RefreshSlots does all the building: it discards the old slots and starts again from the hero's
 * current records, so nothing is patched in place. Start runs it once; OnSpellPurchased runs it
 * again and then has the new slots refresh their state.
 */
#include "ui/SpellsShopScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "hero/WeaponInfo.h"

namespace sky {

void SpellsShopScreen::Describe(TypeBuilder<SpellsShopScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("spellsList", &SpellsShopScreen::spellsList).NotEmpty();
    t.Field("spellSlotPrefab", &SpellsShopScreen::spellSlotPrefab).NotEmpty();
    t.Field("availableSpells", &SpellsShopScreen::availableSpells);
}

void SpellsShopScreen::Start() {
    SystemsManager::InjectSystemsTo(this);
    Hero();
    RefreshSlots();
}

PlayerController* SpellsShopScreen::Hero() {
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
    return playerController.Get();
}

void SpellsShopScreen::RefreshSlots() {
    for (const Ref<SpellShopSlot>& s : slots)
        if (SpellShopSlot* slot = s.Get()) {
            // Off at once so the list lays out without it; gone at the frame's end.
            slot->gameObject().SetActive(false);
            Destroy(&slot->gameObject());
        }
    // Cleared before the checks below, so without a hero, list or prefab the shop ends up empty.
    slots.clear();
    const PlayerController* hero = Hero();
    Transform* list = spellsList.Get();
    if (!hero || !list || !spellSlotPrefab) return;
    for (const Ref<WeaponInfo>& r : hero->GetWeaponInfos()) {
        const WeaponInfo* info = r.Get();
        if (!info || hero->HasSpell(info->weaponType)) continue;
        // Records may share a weaponType, so the slots built so far are searched and the first
        // record wins. With records A, B, A, C, where B is owned and A and B are available, a
        // single slot for A remains.
        const bool offered = std::any_of(slots.begin(), slots.end(), [info](const Ref<SpellShopSlot>& s) {
            return s && s->School() == info->weaponType;
        });
        if (offered) continue;
        if (std::find(availableSpells.begin(), availableSpells.end(), info->weaponType) == availableSpells.end()) continue;
        GameObject* copy = Instantiate(spellSlotPrefab.prefab(), list);
        SpellShopSlot* slot = copy ? copy->GetComponent<SpellShopSlot>() : nullptr;
        if (!slot) continue;
        slot->SetInfo(info->weaponType, info->icon, info->weaponName, info->desc, info->cost, this);
        slots.emplace_back(slot);
    }
}

void SpellsShopScreen::OnSpellPurchased() {
    RefreshSlots();
    for (const Ref<SpellShopSlot>& s : slots)
        if (SpellShopSlot* slot = s.Get()) slot->RefreshState();
}

}  // namespace sky
