// The hidden cheat console: a tap sequence on the screen's four edge middles
// opens a code field; the access code shows the cheat button, which opens
// the cheat panel. Debug builds always allow it; a release build only when
// the canvas enables cheats. The code is never logged.
#include "engine/core/GameObject.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/InputField.h"
#include "flow/IGameController.h"
#include "ui/GameUIController.h"

namespace sky {
namespace {

enum class CheatRegion { None, LeftMiddle, TopMiddle, RightMiddle, BottomMiddle };

// The region of a release, in table order; exact boundaries belong to none.
// Compared as 20·x against 7·W and 13·W, so 0.35 and 0.65 of the size are exact.
CheatRegion RegionOf(float px, float py, int width, int height) {
    const double x = 20.0 * px, y = 20.0 * py;
    const double w = width, h = height;
    const bool middleRow = y > 7 * h && y < 13 * h;
    const bool middleColumn = x > 7 * w && x < 13 * w;
    if (x < 7 * w && middleRow) return CheatRegion::LeftMiddle;
    if (y > 13 * h && middleColumn) return CheatRegion::TopMiddle;
    if (x > 13 * w && middleRow) return CheatRegion::RightMiddle;
    if (y < 7 * h && middleColumn) return CheatRegion::BottomMiddle;
    return CheatRegion::None;
}

// Where the primary pointer went up this frame: the left mouse button, or the first touch.
bool PrimaryPointerReleased(Vector2& at) {
    if (Input::GetMouseButtonUp(0)) {
        const Vector3 p = Input::mousePosition();
        at = {p.x, p.y};
        return true;
    }
    if (Input::touchCount() > 0) {
        const Touch first = Input::GetTouch(0);
        if (first.phase == TouchPhase::Ended) {
            at = first.position;
            return true;
        }
    }
    return false;
}

}  // namespace

bool GameUIController::CheatsAllowed() const { return Application::isDebugBuild() || cheatsInReleaseBuild; }

void GameUIController::TrackCheatGesture() {
    Vector2 at;
    if (!PrimaryPointerReleased(at)) return;
    int& step = cheatButtonActivationCombo;
    switch (RegionOf(at.x, at.y, Screen::width(), Screen::height())) {
        case CheatRegion::LeftMiddle: step = step == 0 ? 1 : 0; break;
        case CheatRegion::TopMiddle: step = step == 1 ? 2 : 0; break;
        case CheatRegion::RightMiddle: step = step == 2 ? 3 : 0; break;
        case CheatRegion::BottomMiddle: step = step == 3 ? 4 : 0; break;
        case CheatRegion::None: break;
    }
    if (step != 4) return;
    step = 0;
    ShowCheatConsole();
}

void GameUIController::ShowCheatConsole() {
    GameObject* console = cheatConsole.Get();
    if (!console || !CheatsAllowed()) return;
    // Each opening starts with an empty field.
    if (InputField* field = console->GetComponentInChildren<InputField>(true)) field->SetTextWithoutNotify("");
    console->SetActive(true);
    if (InputField* field = console->GetComponentInChildren<InputField>()) field->ActivateInputField();
}

void GameUIController::Cheat_ConsoleValueChanged(const std::string& text) {
    if (!CheatsAllowed() || text != CheatKey) return;
    if (GameObject* button = cheatButton.Get()) button->SetActive(true);
    if (GameObject* console = cheatConsole.Get()) console->SetActive(false);
}

void GameUIController::Cheat_ConsoleValueEntered(const std::string& text) {
    if (CheatsAllowed() && text == CheatKey)
        if (GameObject* button = cheatButton.Get()) button->SetActive(true);
    if (GameObject* console = cheatConsole.Get()) console->SetActive(false);
}

void GameUIController::OnCheatButtonClicked() {
    if (!CheatsAllowed()) return;
    if (GameObject* menu = cheatMenu.Get()) menu->SetActive(true);
}

void GameUIController::Cheat_AddHardCurrencyClicked() {
    if (!CheatsAllowed()) return;
    if (IGameController* game = gameController.Get()) game->AddHardCurrency(CheatConsoleGems);
}

}  // namespace sky
