/*
 * Opens the upgrades screen through the injected UI controller; without one, nothing happens.
 */
#include "world/HeroUpgradesTrigger.h"

#include "ui/IGameUIController.h"
#include "world/TapInteractive3dObject.h"

namespace sky {

void HeroUpgradesTrigger::OpenScreen() {
    if (IGameUIController* ui = gameUIController.Get()) ui->ShowHeroUpgradesScreen();
}

}  // namespace sky
