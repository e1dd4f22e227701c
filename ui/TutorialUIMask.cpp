/*
 * Start records the element's local rectangle and schedules the pause; OnDisable takes the pause
 * back. Point tests go through the current transform against the recorded rectangle, so a mask
 * that moves is followed but a later resize is not.
 */
#include "ui/TutorialUIMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/IPauseManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void TutorialUIMask::Describe(TypeBuilder<TutorialUIMask>& t) {
    t.Base<MonoBehaviour>();
    t.Field("highlightedElementType", &TutorialUIMask::highlightedElementType);
    t.Field("pauseGame", &TutorialUIMask::pauseGame);
    t.Inject("pauseManager", &TutorialUIMask::pauseManager);
    t.Method("PauseGame", &TutorialUIMask::PauseGame);
}

void TutorialUIMask::Start() {
    SystemsManager::InjectSystemsTo(this);
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    if (const RectTransform* own = rectTransform.Get()) rect = own->rect();
    started = true;
    if (pauseGame) Invoke(&TutorialUIMask::PauseGame, PauseDelay);
}

void TutorialUIMask::OnDisable() {
    if (!pauseGame) return;
    // Cancelled before the resume: a mask switched off within the delay would otherwise leave a
    // pause waiting to fire.
    CancelInvoke(&TutorialUIMask::PauseGame);
    if (IPauseManager* pause = pauseManager.Get()) pause->ResumeGame();
}

void TutorialUIMask::PauseGame() {
    if (IPauseManager* pause = pauseManager.Get()) pause->PauseGame();
}

bool TutorialUIMask::IsPointOnMe(const Vector2& screenPoint) const {
    if (!started) return false;
    // An overlay canvas lies on the screen plane: pixels are world units.
    const Vector3 local = transform().InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // With xMin -50 and width 100, x = -50 is inside and x = 50 is outside, so two touching masks
    // never share an edge.
    return local.x >= rect.xMin() && local.x < rect.xMin() + rect.width && local.y >= rect.yMin() &&
           local.y < rect.yMin() + rect.height;
}

}  // namespace sky
