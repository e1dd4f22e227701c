#pragma once
// The spell loadout screen, a service of the registry without an interface:
// the hero's spells in the order of the star-reward track (spells off the
// track first, then the owned before the unowned), the selected spell's
// stats, and a mirror of the skills panel whose arrows put the selected
// spell into a slot. Paused while open: opening builds the list, pauses and
// takes a snapshot of the panel, which later swaps go through; closing
// (switching its object off) resumes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"
#include "framework/InputType.h"
#include "framework/SerializableDictionary.h"
#include "hero/MagicSchool.h"
#include "ui/SkillButtonUIElements.h"
#include "ui/SpellInventorySlot.h"
#include "ui/SpellStatSlot.h"

namespace sky {

class IGameController;
class IGameUIController;
class Image;
class IPauseManager;
class PlayerController;
class Sprite;
class Text;
class TheWayScreen;
class Transform;
class WeaponInfo;

class SpellsInventoryScreen : public MonoBehaviour, public virtual IBean {
public:
    static void Describe(TypeBuilder<SpellsInventoryScreen>& t);

    Ref<Transform> spellsList;
    Ref<Transform> spellStatsList;
    Ref<Image> selectedSpellIcon;
    Ref<Text> selectedSpellName;
    PrefabTemplate<SpellInventorySlot> spellSlotPrefab;
    PrefabTemplate<SpellStatSlot> statSlotPrefab;
    SerializableDictionary<InputType, SkillButtonUIElements> skillsPanelIcons;
    std::shared_ptr<Sprite> spellDamageIcon;
    std::shared_ptr<Sprite> spellDistanceIcon;
    std::shared_ptr<Sprite> spellCostIcon;
    std::shared_ptr<Sprite> effectIcon;
    bool previewNotClaimedSpells = false;

    // Selects a spell: header, the mirror's arrows and the stat rows.
    void OnSpellSelected(MagicSchool spellType);
    // Puts the selected spell into the slot of the ability input `inputId`
    // (100 to 106); a spell already on the panel swaps with what the slot
    // held when the screen opened.
    void EquipSelectedSpell(int inputId);
    // The record of the spell the opening snapshot holds for the input.
    Ref<WeaponInfo> GetSelectedSpellInfo(InputType inputType) const;

    MagicSchool SelectedSpell() const { return selectedSpellType; }
    const std::map<MagicSchool, Ref<SpellInventorySlot>>& Slots() const { return slots; }
    const std::vector<Ref<SpellStatSlot>>& StatSlots() const { return spellStatSlots; }
    const std::map<InputType, MagicSchool>& PanelSnapshot() const { return spellsOnPanelInitState; }
    // The list entries in their order on screen.
    std::vector<MagicSchool> ListedSpells() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindServices();
    void InitSpellsList();
    std::vector<Ref<WeaponInfo>> PutLockedItemsIntoListEnd(std::vector<Ref<WeaponInfo>> weaponInfos) const;
    void ClearStats();
    void AddStatSlot(std::shared_ptr<Sprite> icon, const std::string& text, const std::string& additionalText,
                     const std::string& effectText);
    void TakePanelSnapshot();
    const SkillButtonUIElements* Mirror(InputType slot) const;
    void ClearMirror(InputType slot);
    void ShowInMirror(InputType slot, MagicSchool spell);
    void SetEquipped(MagicSchool spell, bool equipped);
    bool Owns(MagicSchool spell) const;

    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<IPauseManager> pauseManager;
    std::map<MagicSchool, Ref<SpellInventorySlot>> slots;
    MagicSchool selectedSpellType = MagicSchool::None;
    Ref<WeaponInfo> selectedSpellInfo;
    Ref<PlayerController> playerController;
    std::vector<Ref<SpellStatSlot>> spellStatSlots;
    std::map<InputType, MagicSchool> spellsOnPanelInitState;
    Ref<TheWayScreen> theWayScreen;
};

}  // namespace sky
