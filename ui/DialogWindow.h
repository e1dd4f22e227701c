#pragma once
// The dialogue window: shows an authored dialogue one line per tap, paused
// while it is open. The tutorial's dialogue step starts it and wires its own
// handler to the window's close button.
//
// Declared here; the window itself (bubbles, taps, pause, close) completes
// this class in place. Until then it shows nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class DialogHolder;

class DialogWindow : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DialogWindow>& t);

    // Shows the dialogue (a null holder is ignored).
    virtual void StartShowDialog(DialogHolder* dialogHolder);
    // The close button.
    virtual void CloseDialogWindow();
};

}  // namespace sky
