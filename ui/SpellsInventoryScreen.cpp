/*
 * Builds the spell list, shows the selected spell's stats and moves spells between skill-panel
 * slots. Enabling the screen rebuilds the list, pauses the game and records what the panel holds.
 * The list build ends by selecting a spell, and that selection decides whether the equip arrows
 * show. Equipping goes through the hub, which holds the real panel; the mirror icons and the
 * entries' equipped markers are updated alongside and must be kept in step with it. The opening
 * snapshot lets a spell that is moved again give back what its new slot first held.
 */
#include "ui/SpellsInventoryScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/IGameController.h"
#include "framework/IPauseManager.h"
#include "framework/NumberText.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "ui/IGameUIController.h"
#include "ui/TheWayScreen.h"

namespace sky {
namespace {

std::string Num(float value) { return NumberText::General(value, 7); }

void Destroyed(GameObject& go) {
    // Off at once so the list lays out without it; gone at the frame's end.
    go.SetActive(false);
    Destroy(&go);
}

}  // namespace

void SpellsInventoryScreen::Describe(TypeBuilder<SpellsInventoryScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("spellsList", &SpellsInventoryScreen::spellsList);
    t.Field("spellStatsList", &SpellsInventoryScreen::spellStatsList);
    t.Field("selectedSpellIcon", &SpellsInventoryScreen::selectedSpellIcon);
    t.Field("selectedSpellName", &SpellsInventoryScreen::selectedSpellName);
    t.Field("spellSlotPrefab", &SpellsInventoryScreen::spellSlotPrefab);
    t.Field("statSlotPrefab", &SpellsInventoryScreen::statSlotPrefab);
    t.Field("skillsPanelIcons", &SpellsInventoryScreen::skillsPanelIcons);
    t.Field("spellDamageIcon", &SpellsInventoryScreen::spellDamageIcon);
    t.Field("spellDistanceIcon", &SpellsInventoryScreen::spellDistanceIcon);
    t.Field("spellCostIcon", &SpellsInventoryScreen::spellCostIcon);
    t.Field("effectIcon", &SpellsInventoryScreen::effectIcon);
    t.Field("previewNotClaimedSpells", &SpellsInventoryScreen::previewNotClaimedSpells);
    t.Inject("gameUIController", &SpellsInventoryScreen::gameUIController);
    t.Inject("gameController", &SpellsInventoryScreen::gameController);
    t.Inject("pauseManager", &SpellsInventoryScreen::pauseManager);
    t.Method("EquipSelectedSpell", &SpellsInventoryScreen::EquipSelectedSpell);
}

// --- Opening and closing -------------------------------------------------------------

void SpellsInventoryScreen::FindServices() {
    // Injection must come first, since the hero is read from the injected game controller. The
    // world search is only the fallback when that gives no hero.
    SystemsManager::InjectSystemsTo(this);
    const IGameController* game = gameController.Get();
    playerController = game ? game->GetPlayerController() : Ref<PlayerController>();
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>());
}

void SpellsInventoryScreen::Start() {
    if (!playerController) FindServices();
}

void SpellsInventoryScreen::OnEnable() {
    // The list comes first: while no hero is known, building it also looks up the services, and
    // the pause and the snapshot below need them.
    InitSpellsList();
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    TakePanelSnapshot();
}

void SpellsInventoryScreen::OnDisable() {
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

// Records the spell in each panel slot before the player changes anything here. EquipSelectedSpell
// consults and edits this record.
void SpellsInventoryScreen::TakePanelSnapshot() {
    spellsOnPanelInitState.clear();
    const IGameUIController* hub = gameUIController.Get();
    if (!hub) return;
    const int count = hub->GetPanelSpellsCount();
    const std::vector<InputType>& inputs = hub->GetAbilityInputs();
    for (int i = 0; i < count; ++i) {
        // Takes the first input not recorded yet, so repeated inputs are skipped: with a count of
        // 3 and inputs A, B, A, C, the slots A, B and C are recorded. Running out of inputs ends
        // the loop early.
        const auto free = std::find_if(inputs.begin(), inputs.end(),
                                       [this](InputType in) { return !spellsOnPanelInitState.contains(in); });
        if (free == inputs.end()) break;
        spellsOnPanelInitState[*free] = hub->GetSpellInSlot(*free);
    }
}

// --- The list --------------------------------------------------------------------------

bool SpellsInventoryScreen::Owns(MagicSchool spell) const {
    const PlayerController* hero = playerController.Get();
    return hero && hero->HasSpell(spell);
}

std::vector<Ref<WeaponInfo>> SpellsInventoryScreen::PutLockedItemsIntoListEnd(std::vector<Ref<WeaponInfo>> infos) const {
    // The partition is stable, so owned and locked spells each keep the order they came in. The
    // references are followed unchecked; the caller has already dropped empty ones.
    std::stable_partition(infos.begin(), infos.end(), [this](const Ref<WeaponInfo>& i) { return Owns(i->weaponType); });
    return infos;
}

void SpellsInventoryScreen::InitSpellsList() {
    if (!playerController) {
        FindServices();
        // The reward screen is fetched only along with the services, so later openings reuse the
        // reference.
        if (const IGameUIController* hub = gameUIController.Get()) theWayScreen = hub->GetTheWayScreen();
    }
    for (auto& [school, s] : slots)
        if (SpellInventorySlot* slot = s.Get()) Destroyed(slot->gameObject());
    slots.clear();
    ClearStats();
    // All mirrors are blanked first because the loop below fills only those whose spell is listed;
    // the others must not keep an old icon.
    for (const auto& mirror : skillsPanelIcons.entries) ClearMirror(mirror.key);

    const PlayerController* hero = playerController.Get();
    std::vector<Ref<WeaponInfo>> infos;
    if (hero)
        for (const Ref<WeaponInfo>& info : hero->GetWeaponInfos())
            if (info) infos.push_back(info);
    // By place on the star-reward track; spells off the track first.
    std::vector<MagicSchool> track;
    // Without the reward screen the track is empty, every spell gets place -1 and the stable sort
    // leaves the hero's order alone.
    if (TheWayScreen* way = theWayScreen.Get()) track = way->GetOrderedWayReward();
    auto place = [&track](MagicSchool school) {
        const auto it = std::find(track.begin(), track.end(), school);
        return it == track.end() ? -1 : static_cast<int>(it - track.begin());
    };
    // With the track A, B, C and records C, X, B, A, the places are 2, -1, 1, 0 and the order
    // becomes X, A, B, C. If the hero owns only X and B, the next step makes it X, B, A, C.
    std::stable_sort(infos.begin(), infos.end(),
                     [&](const Ref<WeaponInfo>& a, const Ref<WeaponInfo>& b) { return place(a->weaponType) < place(b->weaponType); });
    infos = PutLockedItemsIntoListEnd(std::move(infos));

    IGameUIController* hub = gameUIController.Get();
    const IGameController* game = gameController.Get();
    Transform* list = spellsList.Get();
    MagicSchool first = MagicSchool::None;
    for (const Ref<WeaponInfo>& info : infos) {
        const MagicSchool school = info->weaponType;
        const bool owned = Owns(school);
        // Locked spells are listed only when the preview flag is set.
        if (!owned && !previewNotClaimedSpells) continue;
        // Each school gets one entry; a second record of the same school is skipped.
        if (slots.contains(school) || !list || !spellSlotPrefab) continue;
        GameObject* copy = Instantiate(spellSlotPrefab.prefab(), list);
        SpellInventorySlot* entry = copy ? copy->GetComponent<SpellInventorySlot>() : nullptr;
        if (!entry) continue;
        InputType slot = InputType::None;
        // The call fills in the slot, which is used only when the spell is on the panel.
        const bool onPanel = hub && hub->IsSpellOnPanel(school, slot);
        const int level = game ? game->GetMagicLevel(school) : 1;
        entry->SetInfo(school, info->icon, owned, onPanel, this, level);
        if (onPanel) ShowInMirror(slot, school);
        slots[school] = Ref<SpellInventorySlot>(entry);
        if (first == MagicSchool::None) first = school;
    }
    // The fire spell, or the first entry when fire is not listed.
    OnSpellSelected(slots.contains(MagicSchool::Fire) ? MagicSchool::Fire : first);
}

// Reads the schools in displayed order from the child objects, since the slots map is keyed by
// school. Inactive children are skipped, which leaves out old entries that are switched off but
// not yet destroyed.
std::vector<MagicSchool> SpellsInventoryScreen::ListedSpells() const {
    std::vector<MagicSchool> out;
    if (const Transform* list = spellsList.Get())
        for (int i = 0; i < list->childCount(); ++i)
            if (const GameObject& go = list->GetChild(i)->gameObject(); go.activeSelf())
                if (const SpellInventorySlot* entry = go.GetComponent<SpellInventorySlot>()) out.push_back(entry->SpellType());
    return out;
}

// --- Selecting ---------------------------------------------------------------------------

void SpellsInventoryScreen::ClearStats() {
    for (const Ref<SpellStatSlot>& s : spellStatSlots)
        if (SpellStatSlot* row = s.Get()) Destroyed(row->gameObject());
    spellStatSlots.clear();
}

void SpellsInventoryScreen::AddStatSlot(std::shared_ptr<Sprite> icon, const std::string& text,
                                        const std::string& additionalText, const std::string& effectText) {
    Transform* list = spellStatsList.Get();
    // Without a list or a template the row is silently left out, so a stat may be missing while
    // the rest still shows.
    if (!list || !statSlotPrefab) return;
    GameObject* copy = Instantiate(statSlotPrefab.prefab(), list);
    SpellStatSlot* row = copy ? copy->GetComponent<SpellStatSlot>() : nullptr;
    if (!row) return;
    row->SetInfo(std::move(icon), text, additionalText, effectText);
    spellStatSlots.emplace_back(row);
}

void SpellsInventoryScreen::OnSpellSelected(MagicSchool spellType) {
    // The old rows and marks go first, so selecting an unknown school or None leaves no trace of
    // the previous spell.
    ClearStats();
    for (auto& [school, s] : slots)
        if (SpellInventorySlot* entry = s.Get()) entry->Deselect();
    if (const auto it = slots.find(spellType); it != slots.end() && it->second) it->second->Select();

    selectedSpellType = spellType;
    const PlayerController* hero = playerController.Get();
    // Stays empty without a hero or for None; EquipSelectedSpell refuses to act while it is empty.
    selectedSpellInfo = hero && spellType != MagicSchool::None ? hero->GetWeaponInfo(spellType) : Ref<WeaponInfo>();
    const WeaponInfo* info = selectedSpellInfo.Get();
    if (Image* icon = selectedSpellIcon.Get()) {
        icon->SetSprite(info ? info->icon : nullptr);
        icon->SetEnabled(info != nullptr);
    }
    if (Text* name = selectedSpellName.Get()) name->SetText(info ? info->weaponName : std::string());

    const IGameUIController* hub = gameUIController.Get();
    InputType ignored = InputType::None;
    // Arrows appear only for an owned spell that is not on the panel yet. They are not
    // re-evaluated after equipping, so the same spell can be moved on to another slot while it
    // stays selected.
    const bool canEquip = info && Owns(spellType) && !(hub && hub->IsSpellOnPanel(spellType, ignored));
    for (const auto& mirror : skillsPanelIcons.entries)
        if (GameObject* arrow = mirror.value.skillsPanelArrow.Get()) arrow->SetActive(canEquip);
    if (!info) return;

    std::string cost = Num(info->castCostBase);
    // A channelled spell with a base cost of 10 and 2 per second reads "10 + 2/sec.".
    if (info->channeling) cost += fmt::format(" + {}/sec.", Num(info->castCostPerSecond));
    AddStatSlot(spellCostIcon, cost, "", "");
    if (info->shootDistance > 0) AddStatSlot(spellDistanceIcon, fmt::format("{} m.", Num(info->shootDistance)), "", "");
    // The hero needs no check here: a spell record was found, and that takes a hero.
    if (const WeaponController* weapon = hero->GetWeaponControllerForSpell(spellType).Get()) {
        const IGameController* game = gameController.Get();
        // The bonus is a fraction added to 1: a bonus of 0.25 turns damage of 8 to 12 into 10 to
        // 15.
        const float m = 1.0f + (game ? game->GetMagicDamageBonus(spellType) : 0.0f);
        const float minHit = m * weapon->GetMinDamage(), maxHit = m * weapon->GetMaxDamage();
        const std::string hit = minHit + maxHit > 0 ? fmt::format("{}-{}", Num(minHit), Num(maxHit)) : std::string();
        const float minDps = m * weapon->GetMinDpsFromTicks(), maxDps = m * weapon->GetMaxDpsFromTicks();
        std::string dps;
        // The range is widened to whole numbers, low end down and high end up, so 2.4 to 5.1 reads
        // "2-6/sec.". The plus sign is added only when hit damage stands before it.
        if (minDps + maxDps > 0)
            dps = fmt::format("{}{}-{}/sec.", hit.empty() ? "" : "+ ", static_cast<long long>(std::floor(minDps)),
                              static_cast<long long>(std::ceil(maxDps)));
        AddStatSlot(spellDamageIcon, hit, dps, "");
    }
    if (!info->effectDesc.empty()) AddStatSlot(effectIcon, "", "", "<nobr>" + info->effectDesc + "</nobr>");
}

// --- The mirror and equipping ------------------------------------------------------------

const SkillButtonUIElements* SpellsInventoryScreen::Mirror(InputType slot) const {
    // The authored entries (a load refuses a repeated slot).
    for (const auto& mirror : skillsPanelIcons.entries)
        if (mirror.key == slot) return &mirror.value;
    // A slot without an authored mirror gives null, which both callers treat as nothing to draw.
    return nullptr;
}

// The arrow is left alone, since its visibility follows the selection and not what the slot holds.
void SpellsInventoryScreen::ClearMirror(InputType slot) {
    const SkillButtonUIElements* mirror = Mirror(slot);
    if (!mirror) return;
    if (Image* icon = mirror->skillsPanelIcon.Get()) icon->SetEnabled(false);
    if (Text* level = mirror->skillsPanelLevel.Get()) level->SetText("");
    if (Image* shine = mirror->shiningBackground.Get()) shine->SetEnabled(false);
}

void SpellsInventoryScreen::ShowInMirror(InputType slot, MagicSchool spell) {
    const SkillButtonUIElements* mirror = Mirror(slot);
    const PlayerController* hero = playerController.Get();
    const Ref<WeaponInfo> info = hero ? hero->GetWeaponInfo(spell) : Ref<WeaponInfo>();
    // Returns before touching anything, so without a spell record the slot keeps its current look.
    if (!mirror || !info) return;
    if (Image* icon = mirror->skillsPanelIcon.Get()) {
        icon->SetSprite(info->icon);
        icon->SetEnabled(true);
    }
    if (Image* shine = mirror->shiningBackground.Get()) shine->SetEnabled(true);
    const IGameController* game = gameController.Get();
    if (Text* level = mirror->skillsPanelLevel.Get())
        level->SetText(fmt::format("Lv. {}", game ? game->GetMagicLevel(spell) : 1));
}

// Changes only the marker in the list; the panel itself is changed through the hub. A spell
// without an entry is ignored.
void SpellsInventoryScreen::SetEquipped(MagicSchool spell, bool equipped) {
    if (const auto it = slots.find(spell); it != slots.end() && it->second) it->second->SetEquipped(equipped);
}

void SpellsInventoryScreen::EquipSelectedSpell(int inputId) {
    const MagicSchool selected = selectedSpellType;
    IGameUIController* hub = gameUIController.Get();
    // Checked again here, since the arrows only reflect the state at the time of selection.
    if (!hub || !selectedSpellInfo || !Owns(selected)) return;
    const InputType input = static_cast<InputType>(inputId);

    InputType from = InputType::None;
    // A spell already on the panel is being moved, so its old slot is dealt with first. Say slots
    // 1 and 2 opened with A and B, and C has since replaced A. Moving C from 1 to 2 clears mirror
    // 1, finds B in the snapshot for slot 2 and puts B into slot 1, before C goes into slot 2.
    if (hub->IsSpellOnPanel(selected, from)) {
        ClearMirror(from);
        const auto held = spellsOnPanelInitState.find(input);
        const MagicSchool atOpening = held == spellsOnPanelInitState.end() ? MagicSchool::None : held->second;
        if (atOpening == MagicSchool::None || atOpening == selected) {
            // The spell is back where it was at opening, so the record is blanked; a later move
            // into this slot then finds nothing to hand back.
            if (atOpening == selected) spellsOnPanelInitState[input] = MagicSchool::None;
        } else {
            ShowInMirror(from, atOpening);
            hub->EquipSkillInSlot(from, atOpening, false, false);
            SetEquipped(atOpening, true);
        }
    }
    // The hub must be asked before it is given the new spell; afterwards it would name the new
    // spell and not the one being replaced.
    if (const MagicSchool current = hub->GetSpellInSlot(input); current != MagicSchool::None) SetEquipped(current, false);
    hub->EquipSkillInSlot(input, selected, false, false);
    SetEquipped(selected, true);
    ShowInMirror(input, selected);
}

// Answers from the opening snapshot, not from the current selection or the live panel. The result
// is empty without a hero or for a slot that was not recorded.
Ref<WeaponInfo> SpellsInventoryScreen::GetSelectedSpellInfo(InputType inputType) const {
    const auto it = spellsOnPanelInitState.find(inputType);
    const PlayerController* hero = playerController.Get();
    if (it == spellsOnPanelInitState.end() || !hero) return {};
    return hero->GetWeaponInfo(it->second);
}

}  // namespace sky
