/*
 * Plays a dialogue as a small state machine driven by Update: either it waits for the loading
 * screen to go, or it reads taps. Both ways of starting end in ActivateDialogWindow, which copies
 * the lines, pauses the game and puts up the first bubble. From there currentReplicaIndex is the
 * only cursor: it names the next line to show, and -1 means that nothing is being played. Bubbles
 * come from the pool and are remembered in generatedReplicaUis, so that closing or restarting can
 * hand them back.
 */
#include "ui/DialogWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "framework/IPauseManager.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "ui/DialogHolder.h"
#include "ui/IGameUIController.h"

namespace sky {
namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void DialogWindow::Describe(TypeBuilder<DialogWindow>& t) {
    t.Base<MonoBehaviour>();
    t.Field("rightReplicaPrefab", &DialogWindow::rightReplicaPrefab).NotEmpty();
    t.Field("leftReplicaPrefab", &DialogWindow::leftReplicaPrefab).NotEmpty();
    t.Field("replicasHolder", &DialogWindow::replicasHolder).NotEmpty();
    t.Field("closeButton", &DialogWindow::closeButton).NotEmpty();
    t.Field("tapeHint", &DialogWindow::tapeHint);
    t.Field("loadingScreen", &DialogWindow::loadingScreen);
    t.Field("conflictingUIElements", &DialogWindow::conflictingUIElements);
    t.Inject("pauseManager", &DialogWindow::pauseManager);
    t.Inject("gameUIController", &DialogWindow::gameUIController);
    t.Inject("soundManager", &DialogWindow::soundManager);
    t.Method("CloseDialogWindow", &DialogWindow::CloseDialogWindow);
}

void DialogWindow::Awake() { SystemsManager::InjectSystemsTo(this); }

void DialogWindow::StartShowDialog(DialogHolder* dialogHolder) {
    if (!dialogHolder) return;
    // Bubbles of a dialogue still on screen go back before the new one.
    CleanReplicas();
    // The window must be active even while the dialogue only waits, because the wait is ended from
    // Update.
    gameObject().SetActive(true);
    actualDialogHolder = Ref<DialogHolder>(dialogHolder);
    waitCleanScreen = WaitUntilVisible();
    if (!waitCleanScreen) ActivateDialogWindow(dialogHolder);
}

bool DialogWindow::WaitUntilVisible() const {
    const GameObject* loading = loadingScreen.Get();
    return loading && loading->activeInHierarchy();
}

// Takes a null holder as a dialogue without lines, so one that is gone by the end of the wait
// still leads to a window that can be closed.
void DialogWindow::ActivateDialogWindow(DialogHolder* dialogHolder) {
    SetShown(tapeHint, true);
    replicas = dialogHolder ? dialogHolder->Replicas() : std::vector<Replica>{};
    currentReplicaIndex = 0;
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, false);
    // The first line needs no tap. With three lines the cursor is 1 after this call, and two more
    // taps bring it to 3, which shows the close button.
    AddReplicaToScreen();
    // A dialogue without lines can be closed at once.
    if (replicas.empty()) ShowLastLineState();
}

void DialogWindow::Update() {
    if (waitCleanScreen) {
        // While the loading screen shows no tap is read; the frame the
        // dialogue starts reads none either.
        if (WaitUntilVisible()) return;
        waitCleanScreen = false;
        ActivateDialogWindow(actualDialogHolder.Get());
        return;
    }
    DetectTouches();
}

void DialogWindow::DetectTouches() {
    const bool touchBegan = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    if (touchBegan || Input::GetMouseButtonDown(0)) AddReplicaToScreen();
}

void DialogWindow::AddReplicaToScreen() {
    // Taps after the last line, or while the cursor is -1, end here, so they neither read past the
    // list nor show the end state again.
    if (currentReplicaIndex < 0 || currentReplicaIndex >= static_cast<int>(replicas.size())) return;
    const Replica& line = replicas[static_cast<std::size_t>(currentReplicaIndex)];
    const PrefabTemplate<ReplicaUI>& bubbleTemplate = line.Right() ? rightReplicaPrefab : leftReplicaPrefab;
    if (ReplicaUI* bubble = PoolSystem::GetInstance(bubbleTemplate)) {
        bubble->transform().SetParent(replicasHolder.Get(), false);
        // The newest bubble becomes the last child of the holder, which keeps the children in
        // spoken order.
        bubble->transform().SetAsLastSibling();
        bubble->SetReplica(line.Phrase(), line.Speaker());
        bubble->transform().SetLocalScale(Vector3::one());
        generatedReplicaUis.emplace_back(bubble);
    }
    // The cursor advances even when the pool gave no bubble, so a line that cannot be drawn does
    // not keep the dialogue from reaching its end.
    ++currentReplicaIndex;
    if (currentReplicaIndex == static_cast<int>(replicas.size())) ShowLastLineState();
}

void DialogWindow::ShowLastLineState() {
    SetShown(closeButton, true);
    SetShown(tapeHint, false);
}

void DialogWindow::CleanReplicas() {
    for (auto it = generatedReplicaUis.rbegin(); it != generatedReplicaUis.rend(); ++it) {
        ReplicaUI* bubble = it->Get();
        // A bubble the pool took back or that died with its scene is not ours any more.
        if (!bubble) continue;
        bubble->Clean();
        PoolSystem::ReturnToPool(bubble);  // detached from the holder and parked
    }
    generatedReplicaUis.clear();
    // Nothing can be added again until ActivateDialogWindow sets the cursor back to 0.
    currentReplicaIndex = -1;
}

void DialogWindow::CloseDialogWindow() {
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
    CleanReplicas();
    replicas.clear();
    // Closing during the wait also cancels the pending start; otherwise the next time the window
    // is active, Update would start the old dialogue.
    waitCleanScreen = false;
    SetShown(closeButton, false);
    gameObject().SetActive(false);
    if (IGameUIController* hub = gameUIController.Get()) hub->ChangeUIElementStates(conflictingUIElements, true);
    if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::UIButtonClick, AudioSourceType::Effects);
}

}  // namespace sky
