/*
 * Shows the spells shop screen through the game UI controller, if there is one.
 */
#include "world/SpellsShopTrigger.h"

#include "ui/IGameUIController.h"
#include "world/TapInteractive3dObject.h"

namespace sky {

void SpellsShopTrigger::OpenScreen() {
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowSpellsShopScreen();
}

}  // namespace sky
