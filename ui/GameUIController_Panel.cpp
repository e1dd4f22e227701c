// The stored skills-panel state: its text under "UIPanelsState", read at every
// level load and written whenever the panel or an unlock flag changes.
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/GameUIController.h"

namespace sky {

void GameUIController::LoadPanelsState() {
    const std::string text = PlayerPrefs::GetString(UIPanelsPrefsKey, "");
    std::vector<std::string> errors;
    uiPanelsState = UIPanelsState::FromText(text, &errors);
    if (errors.empty()) return;
    for (const std::string& e : errors) Log::Error("\"{}\": {}; that part starts over", UIPanelsPrefsKey, e);
    // Kept as it was until the state is next stored.
    panelsBackupPending = true;
    unreadablePanelsText = text;
}

void GameUIController::StorePanelsState() {
    if (panelsBackupPending) {
        PlayerPrefs::SetString(std::string(UIPanelsPrefsKey) + ".bak", unreadablePanelsText);
        panelsBackupPending = false;
        unreadablePanelsText.clear();
    }
    PlayerPrefs::SetString(UIPanelsPrefsKey, uiPanelsState.ToText());
}

void GameUIController::ResetSkillsPanelState() {
    uiPanelsState = UIPanelsState::StartState();
    StorePanelsState();
}

void GameUIController::OnProgressWiped() {
    // Everything stored was deleted on purpose: nothing is left to keep aside.
    panelsBackupPending = false;
    unreadablePanelsText.clear();
    ResetSkillsPanelState();
}

UIPanelsState GameUIController::GetUIPanelsState() const { return uiPanelsState; }

const std::vector<InputType>& GameUIController::GetAbilityInputs() const { return abilityInputs; }

}  // namespace sky
