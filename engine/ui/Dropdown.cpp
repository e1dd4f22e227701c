/*
 * Keeps a chosen index within the options, mirrors it in the caption and builds the open list on
 * demand. Set clamps a new index, refreshes the caption and then notifies, while ClearOptions
 * resets the index directly. Show creates one button per option under the root canvas, and each
 * button's listener feeds its choice back through SetValue before Hide destroys the list. list_
 * alone records whether the list is open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void DropdownOption::Describe(TypeBuilder<DropdownOption>& t) {
    t.Field("text", &DropdownOption::text);
    t.Field("image", &DropdownOption::image);
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>();
    t.Field("options", &Dropdown::options_);
    t.Field("value", &Dropdown::value_);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("captionImage", &Dropdown::captionImage);
    t.Field("itemHeight", &Dropdown::itemHeight);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // Clamps the old index to the new options: index 5 with 3 options becomes 2, and
    // onValueChanged runs because the value moved.
    Set(value_, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back(DropdownOption{t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Written directly rather than through Set, so listeners are not told.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // Empty options are handled apart because the upper bound would be -1, and clamp needs it to
    // be no lower than 0.
    const int n = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (n == value_) {
        RefreshShownValue();
        return;
    }
    value_ = n;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // value_ may have no option behind it, as 0 has none in an empty list; the caption is then
    // blanked and its image disabled.
    const DropdownOption* o =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = captionText.Get()) t->SetText(o ? o->text : std::string());
    if (Image* i = captionImage.Get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActive() || options_.empty()) return;
    // The target graphic's canvas is preferred; failing that, the search climbs from this object
    // and takes the nearest one.
    Canvas* c = targetGraphic ? targetGraphic->canvas() : nullptr;
    if (!c) {
        for (GameObject* g = &gameObject(); g && !c; g = g->parent())
            if (RectTransform* rt = AsRectTransform(g->transform())) c = rt->uiParts().canvas;
    }
    RectTransform* self = rectTransform();
    if (!c || !self) return;
    Canvas& root = c->rootCanvas();
    GameObject& list = GameObject::Create("Dropdown List", &root.transform());
    RectTransform& lrt = list.AddComponent<RectTransform>();
    // Under the dropdown, as wide as it.
    Vector3 corners[4];
    self->GetWorldCorners(corners);
    const float width = self->rect().width;
    const float height = itemHeight * static_cast<float>(options_.size());
    lrt.SetPivot(Vector2(0.0f, 1.0f));
    lrt.SetSizeDelta(Vector2(width, height));
    // The pivot is the list's top left corner, so the list hangs down from corner 0, the
    // dropdown's bottom left.
    lrt.SetPosition(corners[0]);
    lrt.SetLocalScale(Vector3::one());
    list.AddComponent<Image>().SetColor(Color(1, 1, 1, 1));
    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& item = GameObject::Create("Item " + std::to_string(i), &lrt);
        RectTransform& irt = item.AddComponent<RectTransform>();
        irt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, itemHeight * static_cast<float>(i), itemHeight);
        irt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, width);
        Image& bg = item.AddComponent<Image>();
        bg.SetColor(static_cast<int>(i) == value_ ? Color(0.8f, 0.85f, 1.0f, 1.0f) : Color::white());
        Button& b = item.AddComponent<Button>();
        b.targetGraphic = Ref<Graphic>(&bg);
        // Copied on each pass, so every listener keeps the index of its own option.
        const int index = static_cast<int>(i);
        b.onClick.AddListener(Callback<>::Bound(this, index, [this, index] {
            SetValue(index);
            Hide();
        }));
        GameObject& label = GameObject::Create("Label", &irt);
        RectTransform& trt = label.AddComponent<RectTransform>();
        trt.Stretch(Vector2(10, 2), Vector2(10, 2));
        Text& t = label.AddComponent<Text>();
        t.SetText(options_[i].text);
        t.SetAlignment(TextAnchor::MiddleLeft);
        // The label takes no raycasts, so the pointer hits the item's background, which is the
        // button's target graphic.
        t.raycastTarget = false;
    }
    list_ = Ref<GameObject>(&list);
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) Destroy(l);
    // Cleared at once, so IsExpanded is false from here on, whenever the object itself goes.
    list_ = Ref<GameObject>();
}

}  // namespace sky
