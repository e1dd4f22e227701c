// Floating joystick: values from pointer positions (range = base width -
// thumb width), inversion, sensitivity, placement and visibility of base
// and thumb, reset on release, end of drag and disable, muting on the
// desktop, and a joystick whose range is 0.
#include <cmath>

#include "ControlsTestSupport.h"
#include "engine/log/Log.h"
#include "framework/InputJoyStick.h"

namespace sky::test {
namespace {

// Checks a floating joystick from the pointer position to the values on the two movement channels.
// Joystick builds a full-screen touch area with a base and a thumb, and X and Y read back what the
// hub last stored, so clamping and muting are part of what is measured. Some tests send touches or
// mouse events through the UI, while others call the pointer handlers directly for exact control
// of their order. In both styles a press sets the origin, drags are measured from it, and the
// registry must have been started first.
class InputJoyStickTest : public ControlsWorld {
protected:
    // A full-screen area with the joystick, base 200 and thumb 80 wide.
    InputJoyStick& Joystick(float baseWidth = 200.0f, float thumbWidth = 80.0f) {
        RectTransform& area = Widget("Joystick area", {960, 540}, {1920, 1080});
        RectTransform& base = Widget("Base", {200, 200}, {baseWidth, baseWidth}, &area);
        // The thumb is a child of the area, not of the base, so moving the base does not carry it
        // along.
        RectTransform& thumb = Widget("Thumb", {200, 200}, {thumbWidth, thumbWidth}, &area);
        InputJoyStick& joy = area.gameObject().AddComponent<InputJoyStick>();
        joy.baseRectTransform = Ref<RectTransform>(&base);
        joy.thumbRectTransform = Ref<RectTransform>(&thumb);
        joy.Sensitivity = 1.0f;
        return joy;
    }
    float X() const { return Last(InputType::HorizontalMove); }
    float Y() const { return Last(InputType::VerticalMove); }
};

TEST_F(InputJoyStickTest, DragsMoveTheThumbWithinRangeAndRaiseItsOffset) {
    InputJoyStick& joy = Joystick();
    StartRegistry();
    // Base 200 minus thumb 80 gives 120, the divisor behind the expected values below.
    ASSERT_FLOAT_EQ(joy.MovementRange(), 120.0f);
    ChannelLog& x = Listen(InputType::HorizontalMove);
    ChannelLog& y = Listen(InputType::VerticalMove);

    // The base was built at 200, 200 and has to jump to the point of the touch.
    Touch(0, {600, 400}, TouchPhase::Began);
    RectTransform& base = *joy.baseRectTransform;
    RectTransform& thumb = *joy.thumbRectTransform;
    EXPECT_NEAR(base.position().x, 600.0f, 1e-3f);
    EXPECT_NEAR(base.position().y, 400.0f, 1e-3f);
    EXPECT_TRUE(base.gameObject().activeSelf() && thumb.gameObject().activeSelf());

    Touch(0, {840, 400}, TouchPhase::Moved);  // 240 right: the thumb stops at 120
    EXPECT_NEAR(thumb.position().x, 720.0f, 1e-3f);
    EXPECT_NEAR(thumb.position().y, 400.0f, 1e-3f);
    EXPECT_NEAR(base.position().x, 600.0f, 1e-3f);  // the base stays
    EXPECT_FLOAT_EQ(X(), 1.0f);

    // Offsets count from the press at 600, 400 and not from the previous position, so x returns to
    // 0 and y is 60 / 120 = 0.5.
    Touch(0, {600, 460}, TouchPhase::Moved);  // 60 up: half the range
    EXPECT_NEAR(X(), 0.0f, 1e-6f);
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);

    Touch(0, {600, 460}, TouchPhase::Ended);  // hidden and back to 0
    EXPECT_FALSE(base.gameObject().activeSelf());
    EXPECT_FALSE(thumb.gameObject().activeSelf());
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(Y(), 0.0f);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // received.
    ASSERT_FALSE(x.values.empty());
    ASSERT_FALSE(y.values.empty());
    EXPECT_EQ(x.values.back(), 0.0f);
    EXPECT_EQ(y.values.back(), 0.0f);
}

struct DragCase {
    const char* name;
    Vector2 drag;  // from the touch point
    bool invertX, invertY;
    float sensitivity;
    float x, y;
};

TEST_F(InputJoyStickTest, ValueTable) {
    InputJoyStick& joy = Joystick();
    StartRegistry();
    // The diagonal drag 90, 120 is 150 long and is shortened to 120, giving 72, 96 and so 0.6,
    // 0.8. With sensitivity 3, a drag of 60 gives 0.5 * 3 = 1.5, which the hub cuts to 1.
    const DragCase cases[] = {
        {"right beyond the range", {240, 0}, false, false, 1.0f, 1.0f, 0.0f},
        {"up half the range", {0, 60}, false, false, 1.0f, 0.0f, 0.5f},
        {"up half the range, inverted", {0, 60}, false, true, 1.0f, 0.0f, -0.5f},
        {"left, inverted", {-30, 0}, true, false, 1.0f, 0.25f, 0.0f},
        {"diagonal beyond the range keeps its direction", {90, 120}, false, false, 1.0f, 0.6f, 0.8f},
        {"sensitivity scales", {60, -60}, false, false, 0.5f, 0.25f, -0.25f},
        {"sensitivity beyond 1 is clamped by the hub", {60, 0}, false, false, 3.0f, 1.0f, 0.0f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        joy.invertX = c.invertX;
        joy.invertY = c.invertY;
        joy.Sensitivity = c.sensitivity;
        PointerEventData pointer;
        pointer.position = {500, 500};
        joy.OnPointerDown(pointer);
        pointer.position = Vector2{500, 500} + c.drag;
        joy.OnDrag(pointer);
        EXPECT_NEAR(X(), c.x, 1e-5f);
        EXPECT_NEAR(Y(), c.y, 1e-5f);
        // Releasing brings both channels back to 0, so the next case does not start from this
        // one's values.
        joy.OnPointerUp(pointer);
        EXPECT_EQ(X(), 0.0f);
        EXPECT_EQ(Y(), 0.0f);
    }
}

TEST_F(InputJoyStickTest, EndOfDragAndDisablingReset) {
    InputJoyStick& joy = Joystick();
    StartRegistry();
    PointerEventData pointer;
    pointer.position = {500, 500};
    joy.OnPointerDown(pointer);
    pointer.position = {560, 560};
    joy.OnDrag(pointer);
    // 60 / 120 gives 0.5 here; without a value above 0 the zeros checked next would prove nothing.
    ASSERT_GT(X(), 0.0f);
    joy.OnEndDrag(pointer);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(Y(), 0.0f);

    // No new press is made: the drag alone raises values again, which gives the disable below
    // something to reset.
    joy.OnDrag(pointer);
    ASSERT_GT(Y(), 0.0f);
    joy.SetEnabled(false);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(InputJoyStickTest, MutedWhileTheDesktopModuleIsActive) {
    Application::SetMobilePlatformForTesting(false);
    InputJoyStick& joy = Joystick();
    StartRegistry();
    ChannelLog& x = Listen(InputType::HorizontalMove);
    Mouse({600, 400}, false, false, false);
    Mouse({600, 400}, true, true, false);
    Mouse({840, 400}, false, true, false);
    EXPECT_TRUE(joy.IsMuted());
    EXPECT_TRUE(x.values.empty());
    // Switching the hub to touch unmutes it.
    hub->SetInputMod(InputMod::Touch);
    // The press at 600 came while the joystick was muted, yet it still set the origin: 700 - 600 =
    // 100 of the range of 120.
    Mouse({700, 400}, false, true, false);
    EXPECT_NEAR(X(), 100.0f / 120.0f, 1e-5f);
}

TEST_F(InputJoyStickTest, NoRangeRaisesNothingAndLogsOnce) {
    LogCapture log;
    InputJoyStick& joy = Joystick(80.0f, 80.0f);
    // Without a thumb the range is 0 as well, and the reset raises nothing.
    InputJoyStick& thumbless = Joystick();
    thumbless.thumbRectTransform = Ref<RectTransform>();
    // Both areas cover the whole screen, so without this the two joysticks would compete for the
    // same touches.
    thumbless.GetComponent<Image>()->raycastTarget = false;  // touches go to the first one
    StartRegistry();
    EXPECT_EQ(joy.MovementRange(), 0.0f);
    EXPECT_EQ(thumbless.MovementRange(), 0.0f);
    ChannelLog& x = Listen(InputType::HorizontalMove);
    ChannelLog& y = Listen(InputType::VerticalMove);
    hub->RaiseInputEvent(InputType::HorizontalMove, 0.3f);  // so that a stray 0 would show
    // Empties the log of the 0.3 just raised, so that whatever it holds later came from a
    // joystick.
    x.Take();
    Touch(0, {600, 400}, TouchPhase::Began);
    Touch(0, {700, 450}, TouchPhase::Moved);
    Touch(0, {800, 450}, TouchPhase::Moved);
    Touch(0, {800, 450}, TouchPhase::Ended);
    // Two moves arrive without a range, but the joystick reports the problem once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("movement range"));

    // This joystick takes no raycasts, so its handlers are called directly, and disabling it
    // covers the reset as well.
    PointerEventData pointer;
    pointer.position = {500, 500};
    thumbless.OnPointerDown(pointer);
    pointer.position = {600, 500};
    thumbless.OnDrag(pointer);
    thumbless.OnPointerUp(pointer);
    thumbless.SetEnabled(false);
    EXPECT_TRUE(x.values.empty());
    EXPECT_TRUE(y.values.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);  // once per joystick
}

}  // namespace
}  // namespace sky::test
