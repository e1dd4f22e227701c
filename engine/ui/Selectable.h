#pragma once
// Selectable: base of the interactive widgets (Button, Toggle, Slider,
// Scrollbar, Dropdown, InputField). It tracks the pointer (inside, pressed)
// and selection, and shows its state on targetGraphic by colour tint or
// sprite swap. It reacts only while interactable and allowed by the
// enclosing CanvasGroups.
#include <memory>

#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace sky {

class Graphic;
class Image;
class Sprite;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

template <>
struct EnumTraits<Transition> {
    static constexpr EnumMember<Transition> members[] = {
        {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"}, {Transition::SpriteSwap, "SpriteSwap"}};
};

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 0.5f};
    float colorMultiplier = 1.0f;
    static void Describe(TypeBuilder<ColorBlock>& t);
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    static void Describe(TypeBuilder<SpriteState>& t);
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;
    Image* image() const;

    // Interactable and allowed by the enclosing canvas groups.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Applies the visual of the current state (instantly).
    void RefreshState();

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override { RefreshState(); }

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace sky
