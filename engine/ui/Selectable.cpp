/*
 * Derives one visual state from the interactable, pointer and selection flags and shows it on the
 * target graphic as a tint or a swapped sprite. The event handlers change a flag and then call
 * RefreshState, which works the state out afresh, so no stored state can go stale. Selection
 * itself belongs to the EventSystem: Select only asks for it, and hasSelection_ follows through
 * OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("highlightedColor", &ColorBlock::highlightedColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("selectedColor", &ColorBlock::selectedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void SpriteState::Describe(TypeBuilder<SpriteState>& t) {
    t.Field("highlightedSprite", &SpriteState::highlightedSprite);
    t.Field("pressedSprite", &SpriteState::pressedSprite);
    t.Field("selectedSprite", &SpriteState::selectedSprite);
    t.Field("disabledSprite", &SpriteState::disabledSprite);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Base<UIBehaviour>();
    t.Field("interactable", &Selectable::interactable_);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("spriteState", &Selectable::spriteState);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

// Null when there is no target or it is another kind of Graphic; callers have to check, and sprite
// swapping then does nothing.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // Gives up the selection only if this object really holds it. interactable_ is already false
    // by now, so a refresh caused by the deselection shows Disabled at once.
    if (!v && hasSelection_)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    RefreshState();
}

// Both the object's own flag and the CanvasGroup check must agree, so an object can be disabled
// while interactable_ is still true.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: a selected object that is held down shows Pressed, and a
// disabled one shows Disabled whatever the pointer does.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    Graphic* g = targetGraphic.Get();
    const SelectionState s = currentSelectionState();
    if (transition == Transition::ColorTint && g) {
        Color c = colors.normalColor;
        switch (s) {
            case SelectionState::Highlighted: c = colors.highlightedColor; break;
            case SelectionState::Pressed: c = colors.pressedColor; break;
            case SelectionState::Selected: c = colors.selectedColor; break;
            case SelectionState::Disabled: c = colors.disabledColor; break;
            case SelectionState::Normal: break;
        }
        // The multiplier applies to the colour of every state, including the normal one.
        g->SetTintColor(c * colors.colorMultiplier);
    } else if (transition == Transition::SpriteSwap) {
        if (Image* img = image()) {
            std::shared_ptr<Sprite> sp;
            switch (s) {
                case SelectionState::Highlighted: sp = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: sp = spriteState.pressedSprite; break;
                case SelectionState::Selected: sp = spriteState.selectedSprite; break;
                case SelectionState::Disabled: sp = spriteState.disabledSprite; break;
                case SelectionState::Normal: break;
            }
            // In the Normal state sp is still null, the same value OnDisable passes to take the
            // override away. A state without a sprite of its own passes null too.
            img->SetOverrideSprite(std::move(sp));
        }
    }
}

// Does nothing when there is no current EventSystem.
void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the object is not interactable, since currentSelectionState hides it
    // behind Disabled. If interaction is allowed while the button is still held, the next refresh
    // shows Pressed.
    pointerDown_ = true;
    RefreshState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    // Releasing another button must not end a press made with the left one.
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
    RefreshState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    RefreshState();
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    RefreshState();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    // Puts the state's look back after OnDisable has reset the graphic.
    RefreshState();
}

void Selectable::OnDisable() {
    // Clears the flags so that an object disabled while hovered, pressed or selected does not come
    // back in that state.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // Only the effect of the current transition is undone: the tint goes back to white, or the
    // override sprite is removed.
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTintColor(Color::white());
    if (Image* img = image(); img && transition == Transition::SpriteSwap) img->SetOverrideSprite(nullptr);
    UIBehaviour::OnDisable();
}

}  // namespace sky
