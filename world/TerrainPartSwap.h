#pragma once
// A terraforming site: while it is open and the hero (tag "Player") stands
// in its volume, one unit of the first listed resource still needed and
// held is taken every 0.05 s of game time and flies to the deposit point;
// when all is paid the default terrain part gives way to its replacement.
// Units paid toward an unfinished site are kept by the manager and restored
// when the level loads again.
#include <map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropUnit.h"
#include "ui/NeededResourceSlot.h"

namespace sky {

class IDropManager;
class IGameController;
class ISoundManager;
class ITerrainPartsManager;
class ParticleSystem;
struct PaidResource;

class TerrainPartSwap : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TerrainPartSwap>& t);

    static constexpr const char* PlayerTag = "Player";
    static constexpr float DepositInterval = 0.05f;  // s between two payments

    Ref<GameObject> defaultTerrainPart;
    Ref<GameObject> terrainPartToReplaceWith;
    Ref<ParticleSystem> buildingEffect;
    PrefabTemplate<NeededResourceSlot> resSlotPrefab;
    Ref<Transform> listTransform;
    Ref<Transform> depositPivot;
    std::vector<DropUnit> neededResources;

    // Opens or closes the site; the needs list shows only while open.
    void SetActive(bool value);
    // Services injected when missing, then SetPartsState.
    void SetRelevantState(bool swapped);
    // Swapped: the replacement shown, the manager told, no further payment.
    // Not swapped: the default part shown, the site still payable.
    void SetPartsState(bool activated);
    // Units paid in an earlier run; a site paid in full swaps.
    void RestorePaid(const std::vector<PaidResource>& paid);
    // One payment (the cadence calls it).
    void DepositResources();

    bool IsOpen() const { return active; }
    bool IsReplaced() const { return replaced; }
    int PaidAmount() const { return currAmount; }
    int FullAmount() const { return fullAmount; }
    int StillNeeded(DropType type) const;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SetUpNeeds();
    void RefreshSlot(DropType type);
    void HeroInside(const Collider& other);
    void Inject();

    Ref<IGameController> gameController;
    Ref<IDropManager> dropManager;
    Ref<ITerrainPartsManager> terrainPartsManager;
    Ref<ISoundManager> soundManager;
    bool replaced = false;
    bool active = false;
    int currAmount = 0;
    int fullAmount = 0;
    float nextDeposingTimeLeft = -1.0f;
    std::map<DropType, int> stillNeededResources;
    std::map<DropType, Ref<NeededResourceSlot>> resourcesListSlots;
    bool needsSetUp = false;
};

}  // namespace sky
