// The skills panel: the seven ability slots, their buttons and input, the
// press tests and the delayed cast stop.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/IInputManager.h"
#include "hero/PlayerController.h"
#include "hero/WeaponInfo.h"
#include "ui/GameUIController.h"
#include "ui/SkillButton.h"

namespace sky {
namespace {

// The engine's approximate float equality.
bool IsPress(float value) { return std::abs(value - 1.0f) < 1e-6f * std::max(std::abs(value), 1.0f); }

}  // namespace

// --- Input ------------------------------------------------------------------------

void GameUIController::InputSubscribe() {
    IInputManager* input = inputManager.Get();
    if (!input) return;
    for (InputType slot : abilityInputs) {
        // The slot number serves as the listener key, so a handler made anew in a later call
        // matches the one subscribed before.
        const auto handler = IInputManager::InputAction::Bound(this, static_cast<int>(slot),
                                                                [this, slot](float value) { OnAbilityInput(slot, value); });
        // Served twice, still one handler per slot.
        input->UnsubscribeFromInputEvent(slot, handler);
        // Has to come after the unsubscribe, which would otherwise take the new handler away.
        input->SubscribeToInputEvent(slot, handler, false);
    }
}

void GameUIController::OnAbilityInput(InputType slot, float value) {
    // A value of 1 counts as a press and anything else as a release, 0.5 included. The stop waits
    // minSkillPushTime, so a short tap keeps casting for that long after the release.
    if (!IsPress(value)) {
        // Each release schedules its own stop.
        Invoke("StopSpellCasting", minSkillPushTime);
        return;
    }
    // The checks from here down to the cooldown change nothing, so a refused press leaves the
    // equipped spell, the selected button and a pending stop as they were.
    const MagicSchool spell = GetSpellInSlot(slot);
    if (spell == MagicSchool::None) return;
    PlayerController* hero = playerController.Get();
    if (!hero) return;
    const Ref<WeaponInfo> info = hero->GetWeaponInfo(spell);
    if (!info) return;
    const ITutorialManager* tutorial = tutorialManager.Get();
    if (tutorial && tutorial->IsControlTutorialRunning()) return;
    SkillButton* button = ButtonOf(slot);
    // A slot without a button has no screen point to test, so its press is not filtered here.
    if (tutorial && button && !tutorial->IsTapAvailableOnPoint(ScreenPointOf(button->gameObject()))) return;
    // Mana of the spell equipped now, not of the one pressed.
    if (!hero->IsEnoughManaForSpell()) return;
    if (hero->GetSkillCooldown(spell) > 0.0f) return;

    selectedSkillButton = Ref<SkillButton>(button);
    const MagicSchool school = info->WeaponType();
    hero->EquipArm(school);
    if (IGameController* game = gameController.Get()) game->SetCurrentMagic(school);
    hero->StartMagicCasting();
    // A stop still pending from an earlier release would cut this cast short: with a wait of 0.3,
    // releasing at 1.0 and pressing again at 1.1 would end it at 1.3.
    CancelInvoke("StopSpellCasting");
}

void GameUIController::StopSpellCasting() {
    if (PlayerController* hero = playerController.Get()) hero->StopMagicCasting();
    selectedSkillButton = Ref<SkillButton>();
}

void GameUIController::OnSpellCastingEnd() { selectedSkillButton = Ref<SkillButton>(); }

// --- Slots ------------------------------------------------------------------------

SkillButton* GameUIController::ButtonOf(InputType slot) const {
    const auto& buttons = skillButtons.dictionary();
    auto it = buttons.find(slot);
    return it == buttons.end() ? nullptr : it->second.Get();
}

void GameUIController::ShowButton(InputType slot, bool shown) const {
    if (SkillButton* button = ButtonOf(slot)) button->gameObject().SetActive(shown);
}

bool GameUIController::IsSpellOnPanel(MagicSchool spellType, InputType& slot) const {
    // Go by the return value: slot has a meaning when true comes back, and after a miss it can be
    // left at the last entry walked past.
    slot = InputType::None;
    if (!uiPanelsState.spellsOnPanel) return false;
    for (const auto& [entrySlot, school] : *uiPanelsState.spellsOnPanel) {
        slot = entrySlot;
        if (school == spellType) return true;
    }
    return false;
}

MagicSchool GameUIController::GetSpellInSlot(InputType slot) const {
    if (!uiPanelsState.spellsOnPanel) return MagicSchool::None;
    // None stands both for a slot without an entry and for one that was emptied, so callers can
    // treat either as free.
    for (const auto& [entrySlot, school] : *uiPanelsState.spellsOnPanel)
        if (entrySlot == slot) return school;
    return MagicSchool::None;
}

int GameUIController::GetPanelSpellsCount() const {
    // Counts entries, including those a move has emptied to None: a lone spell moved to a new slot
    // gives 2.
    return uiPanelsState.spellsOnPanel ? static_cast<int>(uiPanelsState.spellsOnPanel->size()) : 0;
}

bool GameUIController::WebOnPanel() const {
    InputType slot;
    return IsSpellOnPanel(MagicSchool::SpiderManWeb, slot);
}

PlayerController* GameUIController::FindHero() {
    if (!playerController) playerController = Ref<PlayerController>(world().FindObjectOfType<PlayerController>(true));
    return playerController.Get();
}

void GameUIController::InitSkills() {
    // Buttons start hidden and are shown again as their slots are filled, so unused ones stay out
    // of sight.
    for (const auto& [slot, button] : skillButtons.dictionary())
        if (SkillButton* b = button.Get()) b->gameObject().SetActive(false);
    if (!uiPanelsState.spellsOnPanel) uiPanelsState.spellsOnPanel = std::make_shared<UIPanelsState::SpellsOnPanel>();
    auto& slots = *uiPanelsState.spellsOnPanel;

    if (slots.empty()) {
        // The owned spells in rig order, past the seventh left off; stored with the next change.
        PlayerController* hero = playerController.Get();
        const IGameController* game = gameController.Get();
        // Moves on for found weapons alone: with an empty reference between two weapons, the two
        // still take the first two slots.
        std::size_t next = 0;
        if (hero) {
            for (const Ref<WeaponInfo>& ref : hero->GetEquippedWeapons()) {
                const WeaponInfo* info = ref.Get();
                if (!info) continue;
                if (next >= abilityInputs.size()) break;
                const InputType slot = abilityInputs[next++];
                const MagicSchool school = info->WeaponType();
                if (SkillButton* button = ButtonOf(slot)) {
                    button->SetInfo(school, info->Icon(), game ? game->GetMagicLevel(school) : 1, hero);
                    button->gameObject().SetActive(true);
                }
                slots.emplace_back(slot, school);
            }
        }
    } else {
        // Walks a copy because EquipSkillInSlot works on the same list. newSkill skips the move
        // step, which would blank the very entry being restored, and dontSave leaves the stored
        // pairs as they are.
        const UIPanelsState::SpellsOnPanel entries = slots;
        for (const auto& [slot, school] : entries) EquipSkillInSlot(slot, school, true, true);
    }
    skillsInited = true;
}

void GameUIController::EquipSkillInSlot(InputType slot, MagicSchool spellType, bool newSkill, bool dontSave) {
    // None hides the button and stops there: the slot's entry stays and nothing is stored.
    if (spellType == MagicSchool::None) {
        ShowButton(slot, false);
        return;
    }
    PlayerController* hero = FindHero();
    if (!hero) return;
    const Ref<WeaponInfo> info = hero->GetWeaponInfo(spellType);
    if (!info) return;
    if (!uiPanelsState.spellsOnPanel) uiPanelsState.spellsOnPanel = std::make_shared<UIPanelsState::SpellsOnPanel>();
    auto& slots = *uiPanelsState.spellsOnPanel;

    // With newSkill false, a spell already on the panel leaves its old slot first, so it is not
    // listed twice. Putting it back on its own slot works too: the entry becomes None and the
    // button hides, then both are filled again below.
    if (InputType other; !newSkill && IsSpellOnPanel(spellType, other)) {
        // The spell moves: its old slot empties.
        ShowButton(other, false);
        for (auto& entry : slots)
            if (entry.first == other) entry.second = MagicSchool::None;
    }
    const MagicSchool school = info->WeaponType();
    if (SkillButton* button = ButtonOf(slot)) {
        const IGameController* game = gameController.Get();
        button->SetInfo(school, info->Icon(), game ? game->GetMagicLevel(school) : 1, hero);
        button->gameObject().SetActive(true);
    }
    if (!dontSave) {
        // An existing entry is overwritten in place, so the slot does not get a second one and the
        // spell it held is replaced.
        auto it = std::find_if(slots.begin(), slots.end(), [slot](const auto& e) { return e.first == slot; });
        if (it != slots.end()) it->second = spellType;
        else slots.emplace_back(slot, spellType);
    }
    // dontSave affects the list update above and nothing more: the quests manager is told and the
    // state is written in either case.
    if (IQuestsManager* quests = questsManager.Get()) quests->OnToolEquipped(spellType);
    StorePanelsState();
}

void GameUIController::TryAddSkillOnPanel(MagicSchool spellType) {
    // A spell already on the panel stays where it is. Otherwise it goes to the first free slot in
    // abilityInputs order, and with every slot taken nothing happens.
    if (InputType slot; IsSpellOnPanel(spellType, slot)) return;
    for (InputType slot : abilityInputs) {
        if (GetSpellInSlot(slot) != MagicSchool::None) continue;
        EquipSkillInSlot(slot, spellType, true, false);
        return;
    }
}

void GameUIController::RefreshSkillsPanel() {
    const IGameController* game = gameController.Get();
    for (const auto& [slot, ref] : skillButtons.dictionary())
        if (SkillButton* button = ref.Get()) button->SetLevel(game ? game->GetMagicLevel(button->MagicSchool()) : 1);
}

Ref<SkillButton> GameUIController::GetSkillButton(MagicSchool magicSchool) const {
    // Asks the buttons and not the stored list, so a hidden button that still carries the school
    // matches too.
    for (const auto& [slot, ref] : skillButtons.dictionary())
        if (SkillButton* button = ref.Get(); button && button->MagicSchool() == magicSchool) return ref;
    return {};
}

void GameUIController::ShowSkillButtonHint(MagicSchool magicSchool, bool value) {
    for (const auto& [slot, ref] : skillButtons.dictionary()) {
        SkillButton* button = ref.Get();
        if (!button) continue;
        if (button->MagicSchool() != magicSchool) {
            button->ShowHint(false);
            continue;
        }
        // The hint lights on a matching button that is visible and enabled; otherwise it is
        // switched off, as it is for other schools whatever value says.
        button->ShowHint(value && button->gameObject().activeInHierarchy() && button->enabled());
    }
}

}  // namespace sky
