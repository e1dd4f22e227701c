/*
 * Checks how sliders, toggles, scrollbars, input fields and scroll rects change their values and
 * when they tell their listeners. Listeners append to vectors or keep the last value, so a
 * missing, extra or misordered call shows up in the comparison. Pointer tests hand PointerFrame
 * values straight to the event system, one call per frame, while the keyboard test fills the input
 * state and steps the world. Expected positions follow from the 800 x 600 canvas, whose centre is
 * at 400, 300.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace sky::test {
namespace {

using WidgetNotifyTest = UiWorld;

TEST_F(WidgetNotifyTest, SliderClampsRoundsAndNotifiesOnlyRealChanges) {
    Slider& s = Box("slider", {0, 0}, {200, 20}).gameObject().AddComponent<Slider>();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The limit has to go up first, or 2.5 would be clamped. The change of limit itself notifies
    // nobody: the first entry seen is 2.5.
    s.SetMaxValue(3);
    s.SetValue(2.5f);
    s.SetValue(2.5f);           // same value: no notification
    s.SetValue(9);              // clamped to 3
    s.SetValueWithoutNotify(1);  // silent
    s.SetWholeNumbers(true);    // 1 stays 1
    s.SetValue(1.6f);           // rounds to 2
    // The value 2 now lies below the minimum, and 3 is the only whole number between 2.5 and 3.
    s.SetMinValue(2.5f);        // 2 -> 3 (whole numbers), notified
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
}

TEST_F(WidgetNotifyTest, SliderFollowsThePointerAndMovesItsFill) {
    Image& bg = Box("slider", {0, 0}, {200, 20});  // x 300 .. 500
    Slider& s = bg.gameObject().AddComponent<Slider>();
    s.targetGraphic = Ref<Graphic>(&bg);
    // Anchors from 0 to 1 with a zero size delta stretch a rectangle over its parent, so the area
    // is as wide as the slider, 200.
    RectTransform& area = Rect("fill area", bg.rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& fill = Rect("fill", &area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    s.fillRect = Ref<RectTransform>(&fill);
    EventSystem& es = GameObject::Create("es").AddComponent<EventSystem>();
    float last = -1;
    s.onValueChanged.AddListener([&](float v) { last = v; });
    // The first frame only brings the pointer over the slider; the press comes in the next one.
    // The value is then (350 - 300) / 200 = 0.25.
    es.ProcessFrame(PointerFrame::MouseAt({350, 300}));
    es.ProcessFrame(PointerFrame::MouseAt({350, 300}).Press());
    EXPECT_NEAR(last, 0.25f, 1e-4f);
    // (451 - 300) / 200 = 0.755, and the fill takes the same share of the area: 0.755 * 200 = 151.
    // A drag that waited for a minimum distance could miss small moves.
    es.ProcessFrame(PointerFrame::MouseAt({451, 300}).Hold());  // no threshold for sliders
    EXPECT_NEAR(last, 0.755f, 1e-4f);
    EXPECT_NEAR(fill.rect().width, 151.0f, 1e-3f);
    // Far right of the slider the share would be 600 / 200 = 3, which is clamped to 1 while the
    // drag goes on.
    es.ProcessFrame(PointerFrame::MouseAt({900, 300}).Hold());
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST_F(WidgetNotifyTest, ToggleNotifiesOnChangeAndGroupKeepsOneOn) {
    GameObject& groupObject = Rect("group", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}).gameObject();
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    Toggle* t[3];
    std::vector<std::vector<bool>> seen(3);
    for (int i = 0; i < 3; ++i) {
        // The centres land at x 300, 400 and 500 on the screen, which are the points clicked
        // further down.
        t[i] = &Box("t", {-100.0f + 100.0f * i, 0}, {80, 80}, &groupObject.transform()).gameObject().AddComponent<Toggle>();
        // The index is captured by value because the listener runs after the loop variable is
        // gone; the vector is shared by reference.
        t[i]->onValueChanged.AddListener([&seen, i](bool v) { seen[i].push_back(v); });
        t[i]->SetGroup(&group);
    }
    t[0]->SetIsOn(true);
    t[1]->SetIsOn(true);  // turns 0 off
    t[1]->SetIsOn(true);  // no change, no notification
    t[1]->SetIsOn(false);  // the last one on in a group without switch-off stays on
    EXPECT_TRUE(t[1]->isOn());
    t[2]->SetIsOnWithoutNotify(true);  // silent for 2, but 1 is still turned off
    EXPECT_EQ(seen[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(seen[1], (std::vector<bool>{true}));
    EXPECT_TRUE(seen[2].empty());
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{t[2]}));
    EXPECT_FALSE(t[1]->isOn());
    // A click on the toggle that is on does not switch it off; on another it moves.
    EventSystem& es = GameObject::Create("es").AddComponent<EventSystem>();
    // A click needs three frames at one point: arrive, press, release.
    auto click = [&](Vector2 p) {
        es.ProcessFrame(PointerFrame::MouseAt(p));
        es.ProcessFrame(PointerFrame::MouseAt(p).Press());
        es.ProcessFrame(PointerFrame::MouseAt(p).Release());
    };
    click({500, 300});
    EXPECT_TRUE(t[2]->isOn());
    click({300, 300});
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_FALSE(t[2]->isOn());
    // The same click that left a lit toggle on above now turns it off, so the group may end up
    // with none on.
    group.allowSwitchOff = true;
    click({300, 300});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetNotifyTest, ScrollbarAndInputFieldNotificationRules) {
    Scrollbar& bar = Box("bar", {0, 0}, {20, 200}).gameObject().AddComponent<Scrollbar>();
    std::vector<float> values;
    bar.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 goes to the nearest, 0.25.
    bar.SetNumberOfSteps(5);
    bar.SetValue(0.3f);  // snaps to 0.25
    // The silent call still moves the bar, to the step 0.75, but leaves no entry in the list.
    bar.SetValueWithoutNotify(0.8f);
    bar.SetValue(1.4f);  // clamped, 0.75 -> 1
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));

    Image& box = Box("field", {0, 150}, {200, 40});
    InputField& field = box.gameObject().AddComponent<InputField>();
    Text& label = Box("text", {0, 0}, {200, 40}, box.rectTransform()).gameObject().AddComponent<Text>();
    field.textComponent = Ref<Text>(&label);
    field.characterLimit = 4;
    std::vector<std::string> changed, ended;
    field.onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    field.AppendText("12");  // not focused: ignored
    field.ActivateInputField();
    // Exactly four characters fill the limit, so the whole text goes in with one notification.
    field.AppendText("6481");
    field.AppendText("9");  // over the limit: cut, no change
    // Removing a character is a change like typing one, hence the second entry, 648. Submitting
    // then reports the final text once to the end listener.
    field.Backspace();
    field.Submit();
    EXPECT_EQ(changed, (std::vector<std::string>{"6481", "648"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"648"}));
    EXPECT_EQ(label.text(), "648");
}

TEST_F(WidgetNotifyTest, AFocusedFieldTakesTheTypedTextBackspaceAndReturnFromTheKeyboard) {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    Image& box = Box("field", {0, 0}, {200, 40});
    InputField& field = box.gameObject().AddComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    InputState& keys = world.System<InputSystem>().state();
    // Text typed while nothing has the focus is dropped, not saved up: if it were kept, the field
    // would later read 6464 instead of 64.
    keys.TypeText("64");
    world.Step();
    EXPECT_EQ(field.text(), "") << "not focused";
    field.ActivateInputField();
    keys.TypeText("648");
    world.Step();
    // One press followed by one step removes one character, turning 648 into 64. The key is
    // released before more text is typed.
    keys.PressKey(KeyCode::Backspace);
    world.Step();
    EXPECT_EQ(field.text(), "64");
    keys.ReleaseKey(KeyCode::Backspace);
    keys.TypeText("81");
    world.Step();
    // Return ends the edit with the text typed so far and takes the focus away.
    keys.PressKey(KeyCode::Return);
    world.Step();
    EXPECT_EQ(ended, std::vector<std::string>{"6481"});
    EXPECT_FALSE(field.isFocused());
}

TEST_F(WidgetNotifyTest, ScrollRectNormalizedPositionAndClampedDrag) {
    Image& view = Box("view", {0, 0}, {200, 100});  // x 300 .. 500
    ScrollRect& sr = view.gameObject().AddComponent<ScrollRect>();
    // The content is 600 wide in a view of 200, both joined at their top left corners, so 400 can
    // be scrolled. Normalized 1 therefore means x = -400, and 0.5 means -200.
    RectTransform& content = Rect("content", view.rectTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 100});
    sr.content = Ref<RectTransform>(&content);
    sr.vertical = false;
    sr.movementType = MovementType::Clamped;
    sr.inertia = false;
    EXPECT_NEAR(sr.horizontalNormalizedPosition(), 0.0f, 1e-5f);
    sr.SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content.anchoredPosition().x, -400.0f, 1e-3f);
    sr.SetNormalizedPosition({0.5f, 0.0f});
    EXPECT_NEAR(content.anchoredPosition().x, -200.0f, 1e-3f);
    EventSystem& es = GameObject::Create("es").AddComponent<EventSystem>();
    es.ProcessFrame(PointerFrame::MouseAt({400, 300}));
    es.ProcessFrame(PointerFrame::MouseAt({400, 300}).Press());
    // The pointer travels 600 to the right, which would put the content at -200 + 600 = 400.
    // Clamped movement stops it at 0, the start.
    es.ProcessFrame(PointerFrame::MouseAt({1000, 300}).Hold());  // far past the start
    EXPECT_NEAR(content.anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(sr.horizontalNormalizedPosition(), 0.0f, 1e-5f);
    es.ProcessFrame(PointerFrame::MouseAt({1000, 300}).Release());
}

}  // namespace
}  // namespace sky::test
