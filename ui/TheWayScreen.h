#pragma once
// The star-reward track: a horizontal strip of reward slots, each needing a
// number of stars. A ready slot that was not taken yet is tapped to take its
// reward; the game controller stores which slots were taken. The screen
// pauses the game while it is shown (it closes by deactivating its object)
// and answers the track questions of the victory screen, the hub's badge and
// the spell inventory. Its scroll and fill count real time.
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"
#include "flow/TutorialPhaseName.h"
#include "hero/MagicSchool.h"
#include "ui/TheWaySlot.h"
#include "ui/TheWayTrack.h"

namespace sky {

class AnalyticsManager;
class EventSO;
class GameObject;
class IDropManager;
class IGameController;
class IGameUIController;
class IPauseManager;
class ITutorialManager;
class RectTransform;
class ScrollRect;

class TheWayScreen : public MonoBehaviour {
public:
    // Real-time seconds of the first-open fill of slot 0 per unit.
    static constexpr float FirstFillSpeed = 0.5f;
    static constexpr float FirstScrollTime = 1.5f;  // while no slot was taken
    static constexpr float ScrollTime = 0.5f;

    static void Describe(TypeBuilder<TheWayScreen>& t);

    PrefabTemplate<TheWaySlot> waySlotPrefab;
    Ref<RectTransform> waySlotsHolder;
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> contentPanel;
    Ref<TheWayTrack> wayTrack;  // the slots, in track order
    Ref<GameObject> closeArea;
    TutorialPhaseName closeAreaDeactivationTutorialPhase = TutorialPhaseName::none;
    Ref<GameObject> hint;  // shown after a reward is taken
    Ref<EventSO> starsEventSo;

    // At every level load: listens to the stars channel (once), and the next
    // opening is a first opening.
    void Init();
    bool IsRewardAvailable();
    // (reward, needed stars) of the first slot needing at least the stars
    // held; (SoftCurrency, 0) when none does.
    std::pair<DropType, int> GetNextReward();
    // The need of the slot before the next reward; 0 for the first slot or
    // when no slot needs that many.
    int GetLastRewardStarsAmount();
    // The school each slot's reward grants (None for other rewards), in track order.
    std::vector<MagicSchool> GetOrderedWayReward();
    void OnStarsEarned();
    // Rebuilds the strip; without withoutScroll it scrolls to the slot of
    // interest and runs the first-open fill.
    void RefreshSlots(bool withoutScroll);
    void OnSlotRewardCollected(int idx);

    const std::vector<WaySlotInfo>& waySlots() const;
    const std::vector<Ref<TheWaySlot>>& shownSlots() const { return slots; }
    bool isFirstTimeOpen() const { return firstTimeOpen; }
    bool isScrolling() const { return IsRoutineRunning(scrollRoutine); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureServices();
    int StarsHeld();
    // Index of the first slot needing at least the stars held; -1 when none.
    int NextRewardIndex();
    void ShowCloseArea();
    Routine ScrollTo(int slot, float length);
    Routine ScrollAndFill(int slot, float length);

    Ref<IPauseManager> pauseManager;
    Ref<IGameUIController> gameUIController;
    Ref<IGameController> gameController;
    Ref<IDropManager> dropManager;
    Ref<ITutorialManager> tutorialManager;
    Ref<AnalyticsManager> analyticsManager;

    std::vector<Ref<TheWaySlot>> slots;
    bool firstTimeOpen = true;
    RoutineHandle scrollRoutine;
};

}  // namespace sky
