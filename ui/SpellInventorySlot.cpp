/*
 * Shows one spell entry and passes its click to the inventory screen. SetInfo must come first,
 * because it stores the screen, the school and the ownership that OnSelected depends on. The
 * screen later changes only the selected and equipped markers.
 */
#include "ui/SpellInventorySlot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SpellsInventoryScreen.h"

namespace sky {
namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void SpellInventorySlot::Describe(TypeBuilder<SpellInventorySlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("spellIcon", &SpellInventorySlot::spellIcon);
    t.Field("lockedIndicator", &SpellInventorySlot::lockedIndicator);
    t.Field("unlockedBackground", &SpellInventorySlot::unlockedBackground);
    t.Field("equippedIndicator", &SpellInventorySlot::equippedIndicator);
    t.Field("selectedIndicator", &SpellInventorySlot::selectedIndicator);
    t.Field("levelTag", &SpellInventorySlot::levelTag);
    t.Method("OnSelected", &SpellInventorySlot::OnSelected);
}

void SpellInventorySlot::SetInfo(MagicSchool school, std::shared_ptr<Sprite> icon, bool available, bool equipped,
                                 SpellsInventoryScreen* screen, int spellLevel) {
    spellsInventoryScreen = Ref<SpellsInventoryScreen>(screen);
    spellType = school;
    isAvailable = available;
    if (Image* image = spellIcon.Get()) {
        image->SetSprite(std::move(icon));
        image->SetEnabled(available);
    }
    SetShown(lockedIndicator, !available);
    SetShown(unlockedBackground, available);
    // An unowned spell never gets the equipped marker here, even if the caller passes equipped as
    // true.
    SetShown(equippedIndicator, equipped && available);
    // An owned spell of level 3 reads "Lv. 3"; a locked one has an empty tag.
    if (Text* tag = levelTag.Get()) tag->SetText(available ? "Lv. " + std::to_string(spellLevel) : std::string());
    Deselect();
}

void SpellInventorySlot::Select() { SetShown(selectedIndicator, true); }

void SpellInventorySlot::Deselect() { SetShown(selectedIndicator, false); }

// Unlike SetInfo, this does not look at ownership, so the caller must have checked it.
void SpellInventorySlot::SetEquipped(bool isEquipped) { SetShown(equippedIndicator, isEquipped); }

void SpellInventorySlot::OnSelected() {
    if (!isAvailable) return;
    // The screen goes first because it deselects its whole list; marking this entry before that
    // would let the sweep clear the mark.
    if (SpellsInventoryScreen* screen = spellsInventoryScreen.Get()) screen->OnSpellSelected(spellType);
    Select();
}

}  // namespace sky
