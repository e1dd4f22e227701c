#pragma once
// The hero upgrades screen: one slot per offered upgrade the hero can use,
// bought with coins. Paused while shown; hiding it tells the quest service
// the screen was visited, then resumes. Close it by switching its object off.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/HeroUpgradeSlot.h"

namespace sky {

class GameObject;
class IGameController;
class IGameUIController;
class IPauseManager;
class IQuestsManager;
class ITutorialManager;
class Text;
class Transform;

class HeroUpgradesScreen : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HeroUpgradesScreen>& t);

    Ref<Transform> upgradesList;
    PrefabTemplate<HeroUpgradeSlot> upgradePrefab;
    Ref<Text> moneyValue;
    Ref<GameObject> hint;  // shown after the tutorial purchase

    // The slots again: one per settings entry, skipping magic upgrades of
    // spells the hero lacks and, in the spell-upgrade tutorial, all but fire.
    void RefreshSlots();
    void RefreshMoneyValue();
    void OnUpgradePurchased();
    void OpenHintCloseButton();

    const std::vector<Ref<HeroUpgradeSlot>>& Slots() const { return slots; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InjectIfEmpty();

    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;
    Ref<IQuestsManager> questsManager;
    Ref<IPauseManager> pauseManager;
    Ref<ITutorialManager> tutorialManager;
    std::vector<Ref<HeroUpgradeSlot>> slots;
};

}  // namespace sky
