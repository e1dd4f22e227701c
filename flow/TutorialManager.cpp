/*
 * Moves the tutorial through its phase list and answers questions about where it stands. A level
 * load regathers the scene helpers and restarts the stored phase; quest events find their phases
 * through the questWithTutors bindings, and ActivateTutorialPhase is the gate that decides whether
 * a phase may start. The gate and several queries share currentTutorialPhase and
 * lastQuestPhaseWasComplete, which are also written to the preferences for the next load. Tap
 * checks work from tutorialUIMasks, filled by FindUIMasksInHelper.
 */
#include "flow/TutorialManager.h"

#include <algorithm>

#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/IGameController.h"
#include "flow/InteractTutorial.h"
#include "flow/QuestInfo.h"
#include "flow/TutorialHelper.h"
#include "framework/EventSO.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"
#include "ui/TutorialUIMask.h"

namespace sky {

void TutorialManager::Describe(TypeBuilder<TutorialManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("levelLoaded", &TutorialManager::levelLoaded).NotEmpty();
    t.Field("progressWipedEvent", &TutorialManager::progressWipedEvent);
    t.Field("tutorialPhases", &TutorialManager::tutorialPhases);
    t.Field("questWithTutors", &TutorialManager::questWithTutors);
    t.Field("questStartPhase", &TutorialManager::questStartPhase);
    t.Field("firstTutorPhase", &TutorialManager::firstTutorPhase);
    t.Inject("uiController", &TutorialManager::uiController);
    t.Inject("gameController", &TutorialManager::gameController);
    t.Inject("adsManager", &TutorialManager::adsManager);
}

// --- Lifecycle -----------------------------------------------------------------

void TutorialManager::Start() {
    // A second pass would subscribe the handlers twice and initialise the phases again.
    if (isInited) return;
    for (TutorialPhase& phase : tutorialPhases) phase.Init();
    if (EventSO* loaded = levelLoaded.Get()) loaded->Subscribe(this, &TutorialManager::OnLevelLoaded);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &TutorialManager::OnProgressWiped);
    isInited = true;
}

void TutorialManager::OnDestroy() {
    if (EventSO* loaded = levelLoaded.Get()) loaded->Unsubscribe(this, &TutorialManager::OnLevelLoaded);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &TutorialManager::OnProgressWiped);
}

void TutorialManager::OnLevelLoaded() {
    // 1. The helpers of every loaded scene, inactive ones too, in scene order.
    for (TutorialPhase& phase : tutorialPhases) phase.ClearHelpers();
    // Helpers form the outer loop, so each phase receives its own in search order. A helper whose
    // name matches no phase is left out, and phases sharing a name both receive it.
    for (TutorialHelper* helper : world().FindObjectsOfType<TutorialHelper>(true))
        for (TutorialPhase& phase : tutorialPhases)
            if (phase.PhaseName() == helper->GetTutorialPhaseName()) phase.AddHelper(helper);

    // 2. The stored phase starts again unless its quest completed it.
    currentTutorialPhase = static_cast<TutorialPhaseName>(PlayerPrefs::GetInt(LastTutorialPhasePrefsKey, 0));
    lastQuestPhaseWasComplete = PlayerPrefs::GetInt(LastTutorialPhaseCompletionKey, 0) != 0;
    // The current phase was set to the stored one above, so restarting it compares equal list
    // positions and is not refused as a step back. A phase stored as completed starts nothing
    // here; the tutorial then waits for a later activation.
    if (!lastQuestPhaseWasComplete)
        ActivateTutorialPhase(currentTutorialPhase == TutorialPhaseName::none ? firstTutorPhase : currentTutorialPhase);
}

void TutorialManager::OnProgressWiped() {
    // The store was just emptied: nothing in memory may bring the old phase back.
    currentTutorialPhase = TutorialPhaseName::none;
    // No phase starts here: with both keys gone, the next level load reads 0 for each and takes
    // its activation branch.
    lastQuestPhaseWasComplete = false;
    ongoingQuestWithTutor = Ref<QuestInfo>();
    tutorialUIMasks.clear();
}

// --- Moving to a phase -----------------------------------------------------------

int TutorialManager::IndexOfPhase(TutorialPhaseName phaseName) const {
    // The -1 does double duty: it means not found, and it ranks before position 0 when
    // ActivateTutorialPhase compares positions. Of two phases with one name, the first is used.
    const auto it = std::find_if(tutorialPhases.begin(), tutorialPhases.end(),
                                 [&](const TutorialPhase& p) { return p.PhaseName() == phaseName; });
    return it == tutorialPhases.end() ? -1 : static_cast<int>(it - tutorialPhases.begin());
}

TutorialPhase* TutorialManager::FindPhase(TutorialPhaseName phaseName) {
    const int i = IndexOfPhase(phaseName);
    return i < 0 ? nullptr : &tutorialPhases[static_cast<std::size_t>(i)];
}

const TutorialPhase* TutorialManager::FindPhase(TutorialPhaseName phaseName) const {
    const int i = IndexOfPhase(phaseName);
    return i < 0 ? nullptr : &tutorialPhases[static_cast<std::size_t>(i)];
}

// Order goes by position in tutorialPhases, not by enum value. With the current phase at position
// 1, position 0 is refused, position 2 starts, and position 1 starts again unless its quest
// completed it. The banner goes by value instead: 50 passes false, 51 passes true. While the
// phase's helpers are being activated, currentTutorialPhase still holds the previous phase, so
// queries made then answer for that one.
void TutorialManager::ActivateTutorialPhase(TutorialPhaseName phaseName) {
    // 1. Asked on every call, refused ones too.
    if (IAdsManager* ads = adsManager.Get()) ads->ToggleBannerVisibility(EnumValue(phaseName) > BannerOffUpTo);
    // 2. Never back in the list (a missing phase is -1: refused while the current one is listed).
    if (IndexOfPhase(phaseName) < IndexOfPhase(currentTutorialPhase)) return;
    // 3
    if (phaseName == currentTutorialPhase && lastQuestPhaseWasComplete) return;
    // 4-5
    lastQuestPhaseWasComplete = false;
    const int index = IndexOfPhase(phaseName);
    if (index < 0) return;
    // 6. Helpers may move the tutorial on from here: the phase is taken by index.
    tutorialPhases[static_cast<std::size_t>(index)].ActivateTutorialPhase(this);
    // 7
    currentTutorialPhase = phaseName;
    // Both keys are written together, so a new phase does not inherit the completed mark of the
    // one before it.
    PlayerPrefs::SetInt(LastTutorialPhasePrefsKey, EnumValue(phaseName));
    PlayerPrefs::SetInt(LastTutorialPhaseCompletionKey, 0);
}

// --- Queries ---------------------------------------------------------------------

bool TutorialManager::IsFirstTutorialRunning() const {
    // Goes by enum value, not list position, so renumbering the phases can change the answer.
    return EnumValue(currentTutorialPhase) < EnumValue(TutorialPhaseName::solvePuzzleTutor);
}

// The completion flag is not consulted: a phase whose quest is done still counts as running until
// another replaces it. IsTutorialPhaseActive, by contrast, turns false at completion.
bool TutorialManager::IsTutorialRunning() const {
    return currentTutorialPhase != TutorialPhaseName::none && currentTutorialPhase != TutorialPhaseName::findTheExit &&
           currentTutorialPhase != TutorialPhaseName::TutorialIsOver;
}

bool TutorialManager::IsTutorialPhaseActive(TutorialPhaseName tutorialPhaseName) const {
    return tutorialPhaseName == currentTutorialPhase && !lastQuestPhaseWasComplete;
}

bool TutorialManager::IsControlTutorialRunning() const {
    return currentTutorialPhase == TutorialPhaseName::showJoystickTutor ||
           currentTutorialPhase == TutorialPhaseName::lookAroundTutor;
}

bool TutorialManager::IsLevelHintsEnabled() const {
    // Hints are on unless a hub switched them off.
    const IGameUIController* ui = uiController.Get();
    return !ui || ui->IsLevelHintsEnabled();
}

bool TutorialManager::ConditionIsFulfilled() const {
    // The start phase itself already counts; values are compared, not positions.
    return EnumValue(currentTutorialPhase) >= EnumValue(questStartPhase);
}

bool TutorialManager::IsLevelLoadingStarted() const {
    const IGameController* game = gameController.Get();
    return game && game->IsLevelLoadingStarted();
}

// --- The tap whitelist -------------------------------------------------------------

std::vector<Ref<TutorialUIMask>> TutorialManager::GetUIMasks() const {
    std::vector<Ref<TutorialUIMask>> out;
    for (const Ref<TutorialUIMask>& m : tutorialUIMasks)
        if (m) out.push_back(m);
    return out;
}

// Masks destroyed with their scene no longer count: a whitelist left with
// none admits every tap, as an empty one does.
bool TutorialManager::IsTapAvailableOnPoint(const Vector2& screenPoint) const {
    // One live mask under the point admits the tap at once. With two live masks and a tap outside
    // both, anyMask ends true and the tap is refused; with no live mask it stays false and the tap
    // passes.
    bool anyMask = false;
    for (const Ref<TutorialUIMask>& m : tutorialUIMasks)
        if (const TutorialUIMask* mask = m.Get()) {
            if (mask->IsPointOnMe(screenPoint)) return true;
            anyMask = true;
        }
    return !anyMask;
}

bool TutorialManager::IsTapAvailableOnElement(UIElementName elementName) const {
    bool anyMask = false;
    for (const Ref<TutorialUIMask>& m : tutorialUIMasks)
        if (const TutorialUIMask* mask = m.Get()) {
            if (mask->IsPointOnNeededElement(elementName)) return true;
            anyMask = true;
        }
    return !anyMask;
}

void TutorialManager::FindUIMasksInHelper(TutorialHelper* tutorialHelper) {
    // During a level load the whitelist stays as it is, even for a null helper. Outside a load, a
    // null helper leaves it empty, which lifts the restriction on taps.
    if (IsLevelLoadingStarted()) return;
    tutorialUIMasks.clear();
    if (!tutorialHelper) return;
    std::vector<TutorialUIMask*> found;
    tutorialHelper->gameObject().GetComponentsInChildren(found, true);
    for (TutorialUIMask* mask : found) tutorialUIMasks.emplace_back(mask);
}

void TutorialManager::ClearUIMasks() {
    if (IsLevelLoadingStarted()) return;
    tutorialUIMasks.clear();
}

// --- Quests --------------------------------------------------------------------------

const QuestWithTutor* TutorialManager::FindBinding(const QuestInfo& quest) const {
    // Matches by quest id, not by object, and returns the first match. The pointer leads into
    // questWithTutors and is valid only while that vector is unchanged.
    for (const QuestWithTutor& binding : questWithTutors)
        if (binding.quest && binding.QuestID() == quest.id) return &binding;
    return nullptr;
}

void TutorialManager::OnQuestStarted(QuestInfo* currentQuestInfo) {
    if (!currentQuestInfo) return;
    // By index and a copied id: an activation may start or end quests.
    const std::string id = currentQuestInfo->id;
    const Ref<QuestInfo> quest(currentQuestInfo);
    for (std::size_t i = 0; i < questWithTutors.size(); ++i) {
        const QuestWithTutor binding = questWithTutors[i];
        if (!binding.quest || binding.QuestID() != id) continue;
        // Set before the activation so helpers can already read the quest, and set even when the
        // phase is then refused.
        ongoingQuestWithTutor = quest;
        ActivateTutorialPhase(binding.PhaseName());
    }
}

void TutorialManager::OnQuestComplete(QuestInfo* currentQuestInfo) {
    if (!currentQuestInfo) return;
    for (const QuestWithTutor& binding : questWithTutors) {
        if (!binding.quest || binding.QuestID() != currentQuestInfo->id) continue;
        TutorialPhase* phase = FindPhase(binding.PhaseName());
        // A binding whose phase is not listed is passed over, so a later binding of the same quest
        // can still be used.
        if (!phase) continue;
        // Marks whatever phase is current.
        lastQuestPhaseWasComplete = true;
        phase->DeactivateTutorialPhase();
        PlayerPrefs::SetInt(LastTutorialPhaseCompletionKey, 1);
        return;
    }
    ongoingQuestWithTutor = Ref<QuestInfo>();
}

bool TutorialManager::TryPointAtQuestTarget(QuestInfo* currentQuestInfo) {
    if (!currentQuestInfo) return false;
    const QuestWithTutor* binding = FindBinding(*currentQuestInfo);
    if (!binding) return false;
    // The result tells whether the quest has a binding, so it is true even when the bound phase is
    // not listed and nothing is shown.
    if (TutorialPhase* phase = FindPhase(binding->PhaseName())) phase->ShowQuestTarget();
    return true;
}

void TutorialManager::OnTaskComplete(const std::any& taskParam) {
    // Goes to every phase in the list, not just the current one.
    for (std::size_t i = 0; i < tutorialPhases.size(); ++i) tutorialPhases[i].OnTaskComplete(taskParam);
}

Ref<Transform> TutorialManager::GetCurrentQuestPointerPosition() const {
    const TutorialPhase* phase = FindPhase(currentTutorialPhase);
    return phase ? phase->GetTargetTransform() : Ref<Transform>();
}

}  // namespace sky
