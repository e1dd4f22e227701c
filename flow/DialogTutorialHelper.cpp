/*
 * Ties one tutorial phase to one dialogue: activation opens the window and listens to the close
 * button, and the press starts the next phase and stops listening. A missing window or button
 * skips only its own step.
 */
#include "flow/DialogTutorialHelper.h"

#include "engine/ui/Button.h"
#include "flow/TutorialManager.h"
#include "ui/DialogHolder.h"
#include "ui/DialogWindow.h"

namespace sky {

void DialogTutorialHelper::Describe(TypeBuilder<DialogTutorialHelper>& t) {
    t.Base<TutorialHelper>();
    t.Field("closeDialogButton", &DialogTutorialHelper::closeDialogButton).NotEmpty();
    // Unlike the other fields it is not marked NotEmpty: left alone it stays none, and that value
    // is handed to ActivateTutorialPhase as it is.
    t.Field("nextTutorialPhase", &DialogTutorialHelper::nextTutorialPhase);
    t.Field("tutorialDialog", &DialogTutorialHelper::tutorialDialog).NotEmpty();
    t.Field("dialogWindow", &DialogTutorialHelper::dialogWindow).NotEmpty();
}

void DialogTutorialHelper::ActivateTutorialHelper(TutorialManager* manager) {
    TutorialHelper::ActivateTutorialHelper(manager);
    if (DialogWindow* window = dialogWindow.Get()) window->StartShowDialog(tutorialDialog.Get());
    if (Button* close = closeDialogButton.Get()) {
        // One listener, also when the phase starts again before the close.
        close->onClick.RemoveListener(this, &DialogTutorialHelper::OnDialogClose);
        close->onClick.AddListener(this, &DialogTutorialHelper::OnDialogClose);
    }
}

void DialogTutorialHelper::OnDialogClose() {
    if (TutorialManager* manager = tutorialManager.Get()) manager->ActivateTutorialPhase(nextTutorialPhase);
    if (Button* close = closeDialogButton.Get()) close->onClick.RemoveListener(this, &DialogTutorialHelper::OnDialogClose);
}

}  // namespace sky
