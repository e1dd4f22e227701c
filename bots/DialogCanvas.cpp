/*
 * Shows or hides the bubble by switching its whole game object, and writes the text only while the
 * label exists.
 */
#include "bots/DialogCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace sky {

void DialogCanvas::Describe(TypeBuilder<DialogCanvas>& t) {
    t.Base<MonoBehaviour>();
    t.Field("dialogText", &DialogCanvas::dialogText).NotEmpty();
}

void DialogCanvas::SetActive(bool active) { gameObject().SetActive(active); }

void DialogCanvas::SetDialogText(const std::string& text) {
    if (Text* label = dialogText.Get()) label->SetText(text);
}

}  // namespace sky
