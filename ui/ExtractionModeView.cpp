/*
 * Shows or hides its object and copies ready-made strings into two labels, keeping no state of its
 * own beyond the references.
 */
#include "ui/ExtractionModeView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace sky {

void ExtractionModeView::Describe(TypeBuilder<ExtractionModeView>& t) {
    t.Base<MonoBehaviour>();
    t.Field("coinsText", &ExtractionModeView::coinsText);
    t.Field("timeEvacuationText", &ExtractionModeView::timeEvacuationText);
}

void ExtractionModeView::Activate() { gameObject().SetActive(true); }
void ExtractionModeView::Deactivate() { gameObject().SetActive(false); }

// The text is set as given, without parsing or formatting; when the label is missing the call does
// nothing.
void ExtractionModeView::UpdateCountCoins(const std::string& text) {
    if (Text* label = coinsText.Get()) label->SetText(text);
}

void ExtractionModeView::UpdateEvacuationTime(const std::string& text) {
    if (Text* label = timeEvacuationText.Get()) label->SetText(text);
}

}  // namespace sky
