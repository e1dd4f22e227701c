/*
 * Enters the UI component classes in a TypeRegistry, each under a string equal to its C++ class
 * name. The core types go in first, through a call made here, and the UI types follow in the same
 * registry. Base classes are entered beside the classes built on them.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace sky {

void RegisterUiTypes(TypeRegistry& r) {
    // Core types come with this call, so a caller that wants the UI types does not register them
    // on its own account here.
    RegisterCoreTypes(r);
    // The name is a separate string, so renaming the C++ class does not change it; changing the
    // string changes the name the type is registered under.
    r.Register<RectTransform>("RectTransform");
    r.Register<UIBehaviour>("UIBehaviour");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Graphic>("Graphic");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<TextMesh3D>("TextMesh3D");
    r.Register<Mask>("Mask");
    r.Register<RectMask2D>("RectMask2D");
    r.Register<Selectable>("Selectable");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<Slider>("Slider");
    r.Register<Scrollbar>("Scrollbar");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<Dropdown>("Dropdown");
    r.Register<InputField>("InputField");
    r.Register<LayoutGroup>("LayoutGroup");
    // VerticalLayoutGroup names this class as its base in Describe, and the base is registered
    // ahead of it.
    r.Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<ContentSizeFitter>("ContentSizeFitter");
    r.Register<EventSystem>("EventSystem");
}

}  // namespace sky
