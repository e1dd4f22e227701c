#pragma once
// A treasure chest of a level. While the hero stands in its box volume and
// looks at it, the hub offers "Open". The open request (the button, a
// rewarded ad's reward for a premium chest, or the hero's kick on a chest
// that is not premium) takes the needed resources from the hero unit by
// unit, each flying from the hero into the chest, then opens it: the
// animation plays (or the chest goes), the sound plays, the loot drops and
// the opening is reported. The chest is also a level entity.
//
// A chest with needs starts taking them only when the hero holds every
// unit still needed; otherwise the request takes nothing, the chest stays
// unopened and offers its button again at the next check. A type named
// twice in the needs merges its amounts (with a warning). Without a hero in
// its scene the chest stays idle.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"
#include "flow/DropUnit.h"
#include "framework/ParticlePooledObject.h"
#include "framework/SlowUpdateProc.h"
#include "ui/NeededResourceSlot.h"
#include "world/IEntity.h"

namespace sky {

class AnalyticsManager;
class Animator;
class DropInfo;
class IAdsManager;
class IDropManager;
class IGameController;
class IGameUIController;
class ILevelEntitiesManager;
class ISoundManager;
class ParticleSystem;
class SpatialBounds;
class Sprite;
class Transform;

class ActivatableContainer : public MonoBehaviour, public IEntity {
public:
    static constexpr float IntervalPlayerNearCheck = 0.2f;
    static constexpr float LookAngle = 60.0f;  // degrees
    static constexpr const char* OpenTitle = "Open";

    static void Describe(TypeBuilder<ActivatableContainer>& t);

    // --- Settings (authored) -------------------------------------------------
    std::vector<DropUnit> neededResources;
    float depositInterval = 0.3f;
    PrefabTemplate<NeededResourceSlot> resSlotPrefab;
    Ref<Transform> listTransform;
    Ref<Transform> depositPivot;
    Ref<Transform> lootPivot;
    Ref<DropInfo> lootInfo;
    Ref<Animator> animator;
    PrefabTemplate<ParticlePooledObject> destructionEffect;
    Ref<Transform> effectsPivot;
    Ref<ParticleSystem> decorativeEffect;
    bool removeAfterActivation = false;
    float removalDelay = 2.0f;
    std::string title = "Treasure Chest";
    std::shared_ptr<Sprite> interactIcon;
    bool isVisible = true;
    bool isPremium = false;

    bool IsPremium() const { return isPremium; }
    const DropInfo* GetDropInfo() const;

    // --- IEntity ---------------------------------------------------------------
    void SetVisibleForPlayer(bool visible) override;
    bool IsVisibleForPlayer() const override { return isVisibleForPlayer; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override;

    // --- Opening -----------------------------------------------------------------
    // The open request: starts the deposit, which opens the chest when done.
    void StartLootingProcess();
    // The open button's action: a rewarded ad for a premium chest, else the request.
    void OnOpenButton();
    // Removes the chest, with its destruction effect.
    void Destruct();

    bool ChestAlreadyOpened() const { return chestAlreadyOpened; }
    bool IsDepositing() const { return isDepositing; }
    // Units still needed of a type (0 for a type not needed).
    int StillNeeded(DropType type) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayerCheckProcess();
    bool PlayerLooksAtMe() const;
    bool HeroHoldsEverythingNeeded() const;
    void WatchAdsToOpen();
    Routine DepositResources();
    void CheckGivenResources();
    void ActivationEnd();

    Ref<IGameController> gameController;
    Ref<IDropManager> dropManager;
    Ref<ISoundManager> soundManager;
    Ref<IGameUIController> gameUIController;
    Ref<AnalyticsManager> analyticsManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    Ref<IAdsManager> adsManager;

    bool canBeActivated = false;
    bool isDepositing = false;
    bool isActivating = false;
    int currAmount = 0;
    int fullAmount = 0;
    bool isOpenButtonInteract = false;
    Ref<Transform> transformPlayer;
    Ref<SpatialBounds> boundsChest;
    std::optional<SlowUpdateProc> slowUpdateProc;
    bool chestAlreadyOpened = false;
    // The needs, one entry per type, in list order.
    std::vector<DropUnit> needs;
    std::map<DropType, int> stillNeededResources;
    std::map<DropType, Ref<NeededResourceSlot>> resourcesListSlots;
    bool isVisibleForPlayer = false;
};

}  // namespace sky
