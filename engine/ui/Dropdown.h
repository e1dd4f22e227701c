#pragma once
// Dropdown: a choice among options. The caption shows the chosen option;
// a click opens a list (built under the root canvas: one button per
// option) and choosing closes it. onValueChanged runs when value changes,
// not through SetValueWithoutNotify. Values outside the options are clamped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sky {

class Text;
class Image;
class Sprite;
class GameObject;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
    static void Describe(TypeBuilder<DropdownOption>& t);
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    UIEvent<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 40.0f;

    const std::vector<DropdownOption>& options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.IsAlive(); }
    // The open list's object (for tests and styling), null when closed.
    GameObject* listObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Dropdown>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<GameObject> list_;
};

}  // namespace sky
