// Look pad: look deltas from pointer movement per frame (divided by the
// longer screen side, negated, times sensitivity), the first dragging
// pointer tracked, no drag threshold, press and release channel, reset on
// end of drag and disable, muting on the desktop.
#include "ControlsTestSupport.h"
#include "framework/InputTouchPad.h"

namespace sky::test {
namespace {

class InputTouchPadTest : public ControlsWorld {
protected:
    InputTouchPad& Pad(float sensitivity = 1.5f) {
        InputTouchPad& pad = Widget("Look pad", {960, 540}, {1920, 1080}).gameObject().AddComponent<InputTouchPad>();
        pad.Sensitivity = sensitivity;
        return pad;
    }
    float X() const { return Last(InputType::Horizontal); }
    float Y() const { return Last(InputType::Vertical); }
};

TEST_F(InputTouchPadTest, FrameMovementBecomesNegatedLookDeltas) {
    InputTouchPad& pad = Pad(1.5f);
    StartRegistry();
    EXPECT_EQ(pad.MaxScreenSide(), 1920.0f);
    ChannelLog& x = Listen(InputType::Horizontal);
    ChannelLog& y = Listen(InputType::Vertical);

    Touch(0, {500, 500}, TouchPhase::Began);
    Touch(0, {504, 500}, TouchPhase::Moved);  // 4 px: below the usual threshold, the drag begins anyway
    EXPECT_TRUE(pad.isTracking());
    EXPECT_TRUE(x.values.empty());  // tracking starts at this position

    Touch(0, {804, 500}, TouchPhase::Moved);  // 300 px right within one frame
    EXPECT_NEAR(X(), -300.0f / 1920.0f * 1.5f, 1e-6f);
    EXPECT_EQ(Y(), 0.0f);

    Touch(0, {804, 596}, TouchPhase::Moved);  // 96 px up
    EXPECT_EQ(X(), 0.0f);
    EXPECT_NEAR(Y(), -96.0f / 1920.0f * 1.5f, 1e-6f);

    Touch(0, {804, 596}, TouchPhase::Stationary);  // a resting finger sends 0 once
    Touch(0, {804, 596}, TouchPhase::Stationary);
    EXPECT_EQ(y.values.back(), 0.0f);
    EXPECT_EQ(std::count(y.values.begin(), y.values.end(), 0.0f), 1);

    Touch(0, {900, 596}, TouchPhase::Ended);  // end of the drag: back to rest
    EXPECT_FALSE(pad.isTracking());
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(InputTouchPadTest, ASecondFingerChangesNothing) {
    InputTouchPad& pad = Pad(1.0f);
    StartRegistry();
    ChannelLog& x = Listen(InputType::Horizontal);
    Touch(0, {500, 500}, TouchPhase::Began);
    Touch(0, {520, 500}, TouchPhase::Moved);
    Touches({{0, {520, 500}, TouchPhase::Stationary}, {1, {1200, 300}, TouchPhase::Began}});
    Touches({{0, {520, 500}, TouchPhase::Stationary}, {1, {1500, 300}, TouchPhase::Moved}});
    Touches({{0, {520, 500}, TouchPhase::Stationary}, {1, {1500, 300}, TouchPhase::Ended}});
    EXPECT_TRUE(x.values.empty());
    EXPECT_TRUE(pad.isTracking());  // the other finger's end of drag did not reset
    Touch(0, {616, 500}, TouchPhase::Moved);
    EXPECT_EQ(x.values, (Values{-96.0f / 1920.0f}));
}

TEST_F(InputTouchPadTest, PressAndReleaseChannel) {
    InputTouchPad& pad = Pad(1.0f);
    pad.downAndUpInputType = InputType::Interact;
    StartRegistry();
    ChannelLog& interact = Listen(InputType::Interact);
    Touch(0, {500, 500}, TouchPhase::Began);
    Touch(0, {500, 500}, TouchPhase::Ended);
    EXPECT_EQ(interact.values, (Values{1.0f, 0.0f}));
}

TEST_F(InputTouchPadTest, DisablingForgetsThePointerAndRaisesZero) {
    InputTouchPad& pad = Pad(1.0f);
    StartRegistry();
    Touch(0, {500, 500}, TouchPhase::Began);
    Touch(0, {520, 500}, TouchPhase::Moved);
    Touch(0, {620, 500}, TouchPhase::Moved);
    ASSERT_LT(X(), 0.0f);
    pad.SetEnabled(false);
    EXPECT_FALSE(pad.isTracking());
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(InputTouchPadTest, OnTheDesktopOnlyAStandalonePadRaises) {
    Application::SetMobilePlatformForTesting(false);
    InputTouchPad& pad = Pad(1.0f);
    StartRegistry();
    ChannelLog& x = Listen(InputType::Horizontal);
    auto drag = [&] {
        Mouse({500, 500}, false, false, false);
        Mouse({500, 500}, true, true, false);
        Mouse({510, 500}, false, true, false);
        Mouse({702, 500}, false, true, false);
        Mouse({702, 500}, false, false, true);
    };
    drag();
    EXPECT_TRUE(pad.IsMuted());
    EXPECT_TRUE(x.values.empty());
    pad.activeInStandalone = true;
    drag();
    EXPECT_EQ(x.values, (Values{-192.0f / 1920.0f, 0.0f}));
}

}  // namespace
}  // namespace sky::test
