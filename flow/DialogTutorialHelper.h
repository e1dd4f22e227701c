#pragma once
// A tutorial helper that opens a dialogue when its phase starts and moves
// the tutorial on when the dialogue's close button is pressed.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialHelper.h"

namespace sky {

class Button;
class DialogHolder;
class DialogWindow;

class DialogTutorialHelper : public TutorialHelper {
public:
    static void Describe(TypeBuilder<DialogTutorialHelper>& t);

    Ref<Button> closeDialogButton;
    TutorialPhaseName nextTutorialPhase = TutorialPhaseName::none;
    Ref<DialogHolder> tutorialDialog;
    Ref<DialogWindow> dialogWindow;

    void ActivateTutorialHelper(TutorialManager* manager) override;

private:
    // Once per press: the tutorial moves on and the listener goes.
    void OnDialogClose();
};

}  // namespace sky
