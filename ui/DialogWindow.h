#pragma once
// The dialogue window: shows an authored dialogue one line per tap as
// speech bubbles on the left or the right, paused while it is open, with
// the HUD views that would overlap it hidden. A dialogue started while the
// loading screen shows waits for it to go; the frame it starts reads no
// tap. The close button shows after the last line (at once for a dialogue
// without lines). The tutorial's dialogue step starts it and wires its own
// handler to the close button as well.
//
// One tap is one line: a touch that begins and a primary mouse press in the
// same frame (a touch reported twice) show a single line.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/Replica.h"
#include "ui/ReplicaUI.h"
#include "ui/UIElementName.h"

namespace sky {

class DialogHolder;
class GameObject;
class IGameUIController;
class IPauseManager;
class ISoundManager;
class Transform;

class DialogWindow : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DialogWindow>& t);

    PrefabTemplate<ReplicaUI> rightReplicaPrefab;
    PrefabTemplate<ReplicaUI> leftReplicaPrefab;
    Ref<Transform> replicasHolder;
    Ref<GameObject> closeButton;
    Ref<GameObject> tapeHint;
    Ref<GameObject> loadingScreen;
    std::vector<UIElementName> conflictingUIElements;

    // Shows the dialogue (a null holder is ignored). A dialogue already on
    // screen gives its bubbles back first.
    virtual void StartShowDialog(DialogHolder* dialogHolder);
    // The close button: resumes, gives the bubbles back, hides the window.
    virtual void CloseDialogWindow();

    const std::vector<Ref<ReplicaUI>>& ShownReplicas() const { return generatedReplicaUis; }
    bool IsWaitingForCleanScreen() const { return waitCleanScreen; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ActivateDialogWindow(DialogHolder* dialogHolder);
    void AddReplicaToScreen();
    void CleanReplicas();
    bool WaitUntilVisible() const;
    void DetectTouches();
    void ShowLastLineState();

    Ref<IPauseManager> pauseManager;
    Ref<IGameUIController> gameUIController;
    Ref<ISoundManager> soundManager;
    std::vector<Replica> replicas;
    std::vector<Ref<ReplicaUI>> generatedReplicaUis;
    int currentReplicaIndex = -1;
    bool waitCleanScreen = false;
    Ref<DialogHolder> actualDialogHolder;
};

}  // namespace sky
