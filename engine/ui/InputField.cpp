/*
 * Holds the edited UTF-8 text and keeps its display in step with it. Typing, Backspace and the
 * public setters pass through Set, which cuts, compares, stores, shows and then notifies. The
 * focus flag decides whether typing has an effect and whether ending an edit raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

namespace {
// Byte length of the first `chars` code points of a UTF-8 string.
std::size_t Utf8Prefix(const std::string& s, std::size_t chars) {
    std::size_t i = 0, n = 0;
    while (i < s.size() && n < chars) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of a code point; a byte that fits no lead pattern counts
        // as one. A sequence cut off at the end can push i past the string, hence the final min.
        i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        ++n;
    }
    return std::min(i, s.size());
}
}  // namespace

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Base<Selectable>();
    t.Field("text", &InputField::text_);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::Set(std::string value, bool notify) {
    // Cutting comes before the comparison, so typing beyond a full limit leaves the text equal and
    // raises no event.
    if (characterLimit > 0) value.resize(Utf8Prefix(value, static_cast<std::size_t>(characterLimit)));
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    focused_ = true;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event runs, so a handler that ends the edit again returns at once and
    // onEndEdit is not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_) return;
    for (char32_t cp : Font::DecodeUtf8(typed)) {
        if (cp == U'\n' || cp == U'\r') {
            Submit();
            return;
        }
        if (cp == U'\b') {
            Backspace();
            continue;
        }
    }
    std::string clean;
    for (char c : typed)
        if (c != '\b' && c != '\n' && c != '\r') clean.push_back(c);
    Set(text_ + clean, true);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a two-byte character goes
    // as a whole.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    Set(text_.substr(0, i), true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnAfterLoad() {
    Selectable::OnAfterLoad();
    // Loading fills text_ without going through Set, so the display is refreshed here.
    Show();
}

}  // namespace sky
