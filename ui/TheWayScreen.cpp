/*
 * Builds the strip of star rewards from the track, the stars held and the list of taken slots, and
 * answers questions about the same data. Opening rebuilds the strip, starts the scroll routine and
 * pauses the game; closing resumes it. A tap on a slot comes back through the bound callback,
 * which pays the reward, records the slot as taken and rebuilds without scrolling. Slots are known
 * by their track index throughout, in the taken list, the callback and the scroll target, so the
 * strip has to keep the track's order.
 */
#include "ui/TheWayScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/ITutorialManager.h"
#include "framework/EventSO.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void TheWayScreen::Describe(TypeBuilder<TheWayScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("waySlotPrefab", &TheWayScreen::waySlotPrefab);
    t.Field("waySlotsHolder", &TheWayScreen::waySlotsHolder);
    t.Field("scrollRect", &TheWayScreen::scrollRect);
    t.Field("contentPanel", &TheWayScreen::contentPanel);
    t.Field("wayTrack", &TheWayScreen::wayTrack);
    t.Field("closeArea", &TheWayScreen::closeArea);
    t.Field("closeAreaDeactivationTutorialPhase", &TheWayScreen::closeAreaDeactivationTutorialPhase);
    t.Field("hint", &TheWayScreen::hint);
    t.Field("starsEventSo", &TheWayScreen::starsEventSo);
    t.Inject("pauseManager", &TheWayScreen::pauseManager);
    t.Inject("gameUIController", &TheWayScreen::gameUIController);
    t.Inject("gameController", &TheWayScreen::gameController);
    t.Inject("dropManager", &TheWayScreen::dropManager);
    t.Inject("tutorialManager", &TheWayScreen::tutorialManager);
    t.Inject("analyticsManager", &TheWayScreen::analyticsManager);
}

// Returns a reference, so a missing track needs an empty list that outlives the call.
const std::vector<WaySlotInfo>& TheWayScreen::waySlots() const {
    static const std::vector<WaySlotInfo> kNone;
    const TheWayTrack* track = wayTrack.Get();
    return track ? track->waySlots : kNone;
}

// Lets the star queries work before Init or OnEnable has run. The game controller alone is tested,
// since it is the service they read.
void TheWayScreen::EnsureServices() {
    if (!gameController) SystemsManager::InjectSystemsTo(this);
}

int TheWayScreen::StarsHeld() {
    EnsureServices();
    const IGameController* game = gameController.Get();
    return game ? game->GetResourceCount(DropType::Stars) : 0;
}

// --- Level load and the stars channel ----------------------------------------------

void TheWayScreen::Init() {
    // Subscribed once however many levels load.
    if (EventSO* stars = starsEventSo.Get()) {
        stars->Unsubscribe(this, &TheWayScreen::OnStarsEarned);
        stars->Subscribe(this, &TheWayScreen::OnStarsEarned);
    }
    // Reset at each level load; ScrollAndFill clears it once its fill has finished.
    firstTimeOpen = true;
    SystemsManager::InjectSystemsTo(this);
}

void TheWayScreen::OnDestroy() {
    if (EventSO* stars = starsEventSo.Get()) stars->Unsubscribe(this, &TheWayScreen::OnStarsEarned);
}

void TheWayScreen::OnStarsEarned() {
    if (StarsHeld() < GetLastRewardStarsAmount()) return;
    if (IGameUIController* hub = gameUIController.Get()) hub->OnStarCollected();
}

// --- Queries ---------------------------------------------------------------------------

bool TheWayScreen::IsRewardAvailable() {
    const int stars = StarsHeld();
    IGameController* game = gameController.Get();
    const std::vector<WaySlotInfo>& track = waySlots();
    // Looks for a reached slot that is not in the taken list. With needs 5, 10, 15, 12 stars and
    // slot 0 taken, slot 1 makes it true; once slot 1 is taken too, it is false.
    for (int i = 0; i < static_cast<int>(track.size()); ++i) {
        if (stars < track[i].NeededStars) continue;
        if (!game) return true;
        const std::vector<int>& taken = game->GetCollectedWaySlots();
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) return true;
    }
    return false;
}

int TheWayScreen::NextRewardIndex() {
    const int stars = StarsHeld();
    const std::vector<WaySlotInfo>& track = waySlots();
    // An exact match counts as next: with needs 5, 10, 15, holding 10 stars gives index 1 and
    // holding 11 gives 2. Above 15 nothing matches and the result is -1.
    for (int i = 0; i < static_cast<int>(track.size()); ++i)
        if (track[i].NeededStars >= stars) return i;
    return -1;
}

std::pair<DropType, int> TheWayScreen::GetNextReward() {
    const int i = NextRewardIndex();
    if (i < 0) return {DropType::SoftCurrency, 0};
    const WaySlotInfo& slot = waySlots()[static_cast<std::size_t>(i)];
    return {slot.SlotReward, slot.NeededStars};
}

int TheWayScreen::GetLastRewardStarsAmount() {
    const int i = NextRewardIndex();
    if (i <= 0) return 0;
    return waySlots()[static_cast<std::size_t>(i - 1)].NeededStars;
}

std::vector<MagicSchool> TheWayScreen::GetOrderedWayReward() {
    EnsureServices();
    std::vector<MagicSchool> out;
    const IGameController* game = gameController.Get();
    // Adds one entry per slot even when it is None, so positions in the result match track
    // indices.
    for (const WaySlotInfo& slot : waySlots())
        out.push_back(game ? game->GetRelevantMagicSchool(slot.SlotReward) : MagicSchool::None);
    return out;
}

// --- Shown and hidden ---------------------------------------------------------------------

void TheWayScreen::OnEnable() {
    if (!gameController || !pauseManager) SystemsManager::InjectSystemsTo(this);
    if (IGameUIController* hub = gameUIController.Get()) hub->HideHintElements();
    // The scroll started here goes on during the pause below because it advances by unscaled time.
    RefreshSlots(false);
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    ShowCloseArea();
    if (GameObject* h = hint.Get()) h->SetActive(false);
}

void TheWayScreen::OnDisable() {
    // Closed while it scrolled: dragging comes back for the next opening.
    if (ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(true);
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

void TheWayScreen::ShowCloseArea() {
    GameObject* area = closeArea.Get();
    if (!area) return;
    const ITutorialManager* tutorial = tutorialManager.Get();
    // Without a tutorial manager the area stays on. RefreshSlots calls this as well, so the area
    // follows the tutorial phase after a claim too.
    area->SetActive(!tutorial || !tutorial->IsTutorialPhaseActive(closeAreaDeactivationTutorialPhase));
}

// --- The strip ---------------------------------------------------------------------------------

void TheWayScreen::RefreshSlots(bool withoutScroll) {
    // Old slots leave the strip now, so the layout below sees only the new ones.
    for (const Ref<TheWaySlot>& slot : slots)
        if (TheWaySlot* s = slot.Get()) {
            // Destroy takes effect later than this call, so the slot is detached and switched off
            // by hand first.
            s->transform().SetParent(nullptr, false);
            s->gameObject().SetActive(false);
            Destroy(&s->gameObject());
        }
    slots.clear();

    const int stars = StarsHeld();
    IGameController* game = gameController.Get();
    static const std::vector<int> kNoneTaken;
    const std::vector<int>& taken = game ? game->GetCollectedWaySlots() : kNoneTaken;
    const auto isTaken = [&taken](int i) { return std::find(taken.begin(), taken.end(), i) != taken.end(); };
    const IDropManager* drops = dropManager.Get();
    const TheWaySlot* slotTemplate = waySlotPrefab.Get();
    RectTransform* holder = waySlotsHolder.Get();

    const std::vector<WaySlotInfo>& track = waySlots();
    const int n = static_cast<int>(track.size());
    int firstReady = -1;
    // Stays 0 when no slot is reached, which gives the scroll a valid target at the start of the
    // strip.
    int lastReached = 0;
    for (int i = 0; i < n && slotTemplate; ++i) {
        // From the prefab: a copy of the live template writes every field out first.
        GameObject* copy = Instantiate(waySlotPrefab.prefab(), holder);
        TheWaySlot* slot = copy ? copy->GetComponent<TheWaySlot>() : nullptr;
        // Stops instead of skipping, because a gap would shift the later slots away from their
        // track indices, and ScrollAndFill looks them up by index.
        if (!slot) break;
        const bool reached = stars >= track[i].NeededStars;
        const bool nextReached = i < n - 1 && stars >= track[i + 1].NeededStars;
        slot->SetInfo(i, drops ? drops->GetWorldLootInfo(track[i].SlotReward).icon : nullptr, track[i].RewardAmount,
                      track[i].NeededStars, reached, false, isTaken(i),
                      Callback<int>::Bind(this, &TheWayScreen::OnSlotRewardCollected));
        slots.emplace_back(slot);
        if (Image* filler = slot->filler.Get()) {
            // When filling ahead, a slot starts full only if the next one is reached, which leaves
            // the furthest reached slot empty for ScrollAndFill to fill. On a first opening with
            // needs 5, 10, 15 and 12 stars, slot 0 starts full and slot 1 at zero.
            const bool fillsAhead = (i == 0 || firstTimeOpen) && !withoutScroll;
            filler->SetFillAmount((fillsAhead ? nextReached : reached) ? 1.0f : 0.0f);
        }
        if (reached) {
            lastReached = i;
            if (firstReady < 0 && !isTaken(i)) firstReady = i;
        }
    }

    if (RectTransform* content = contentPanel.Get()) {
        const float w = slotTemplate ? slotTemplate->GetWidth() : 0.0f;
        content->SetSizeDelta(Vector2(w * static_cast<float>(n + 1), content->sizeDelta().y));
    }

    if (!withoutScroll && gameObject().activeInHierarchy()) {
        // A routine still running from an earlier refresh would move the same strip, so it is
        // stopped first.
        StopRoutine(scrollRoutine);
        // Before any claim the target is the furthest reached slot, with the slower scroll.
        // Afterwards the first unclaimed one is preferred: with needs 5, 10, 15, 12 stars and slot
        // 0 taken, that is slot 1.
        if (taken.empty())
            scrollRoutine = StartRoutine(ScrollAndFill(lastReached, FirstScrollTime));
        else
            scrollRoutine = StartRoutine(ScrollAndFill(firstReady >= 0 ? firstReady : lastReached, ScrollTime));
    }
    ShowCloseArea();
}

Routine TheWayScreen::ScrollTo(int slot, float length) {
    // Brings the layout up to date after the rebuild, before positions and widths are read.
    Canvas::ForceUpdateCanvases();
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll) co_return;
    const float start = scroll->horizontalNormalizedPosition();
    const TheWaySlot* slotTemplate = waySlotPrefab.Get();
    const float w = slotTemplate ? slotTemplate->GetWidth() : 0.0f;
    const RectTransform* view = scroll->viewport.Get() ? scroll->viewport.Get() : scroll->rectTransform();
    const float v = view ? view->rect().width : 0.0f;
    const float n = static_cast<float>(slots.size());
    // A strip no wider than the view has nowhere to scroll.
    const float span = w * n - v;
    // Turns a slot index into a scroll position from 0 to 1. With w 200, 10 slots and v 800 the
    // span is 1200, so slot 4 gives (1000 - 400) / 1200 = 0.5. Slot 0 comes out negative and is
    // clamped to 0.
    const float target = span > 0.0f ? Mathf::Clamp01((w * static_cast<float>(slot + 1) - v / 2.0f) / span) : 0.0f;
    float t = 0.0f;
    while (t < length) {
        t += Time::unscaledDeltaTime();
        // Fetched again each frame because the scroll view may be gone after a wait.
        if (ScrollRect* s = scrollRect.Get())
            s->SetHorizontalNormalizedPosition(start + (target - start) * Mathf::Clamp01(t / length));
        co_await NextFrame();
    }
}

Routine TheWayScreen::ScrollAndFill(int slot, float length) {
    // The strip starts from its far end; dragging is off while it scrolls.
    if (ScrollRect* scroll = scrollRect.Get()) {
        Canvas::ForceUpdateCanvases();
        scroll->SetNormalizedPosition(Vector2(1.0f, 0.0f));
        scroll->SetEnabled(false);
    }
    co_await ScrollTo(slot, length);
    if (ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(true);

    float fill = 0.0f;
    // Runs at least once, so a target other than slot 0 is set full in one pass. An untaken slot 0
    // on a first opening gains 0.5 per second and takes about two seconds. Taking it midway ends
    // the fill on the next pass, since the taken list is read every time.
    do {
        IGameController* game = gameController.Get();
        const std::vector<int>* taken = game ? &game->GetCollectedWaySlots() : nullptr;
        const bool slotTaken = taken && std::find(taken->begin(), taken->end(), slot) != taken->end();
        if (firstTimeOpen && slot == 0 && !slotTaken)
            fill += Time::unscaledDeltaTime() * FirstFillSpeed;
        else
            fill = 1.0f;
        // Looked up by index on each pass, as a claim during the fill replaces the slot objects.
        if (slot < static_cast<int>(slots.size()))
            if (TheWaySlot* s = slots[static_cast<std::size_t>(slot)].Get())
                if (Image* filler = s->filler.Get()) filler->SetFillAmount(fill);
        co_await WaitForEndOfFrame();
    } while (fill < 1.0f);
    // Reached only when the fill completes; a routine stopped earlier leaves the next refresh
    // counting as a first opening.
    firstTimeOpen = false;
}

// --- Taking a reward -----------------------------------------------------------------------------

void TheWayScreen::OnSlotRewardCollected(int idx) {
    const std::vector<WaySlotInfo>& track = waySlots();
    if (idx < 0 || idx >= static_cast<int>(track.size())) return;
    // Copied so that the amount and the reward name stay at hand through the calls below.
    const WaySlotInfo slot = track[static_cast<std::size_t>(idx)];
    if (IGameController* game = gameController.Get()) {
        game->AddResource(slot.SlotReward, slot.RewardAmount);
        game->OnWaySlotCollected(idx);
    }
    // Comes after the reward is paid and the slot recorded, because the rebuild reads both the
    // stars and the taken list. Passing true keeps the strip where the player left it.
    RefreshSlots(true);
    if (GameObject* h = hint.Get()) h->SetActive(true);
    if (AnalyticsManager* analytics = analyticsManager.Get())
        analytics->SendAppMetricaEvent("took_reward", AnalyticsParams{{"description", EnumToString(slot.SlotReward)}});
}

}  // namespace sky
