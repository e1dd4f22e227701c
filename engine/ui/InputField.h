#pragma once
// InputField: an editable single-line text. Clicking it focuses it; while
// focused, typed text (AppendText, Backspace) edits it; Submit or losing
// focus ends the edit. onValueChanged runs on every change of text,
// onEndEdit when an edit ends. characterLimit > 0 cuts longer text. The
// text component shows the text; the placeholder shows while it is empty.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing while focused.
    void AppendText(std::string_view typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void Describe(TypeBuilder<InputField>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

private:
    void Set(std::string value, bool notify);
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace sky
