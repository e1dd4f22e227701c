/*
 * Checks the translation of SDL events into the engine's input reads and screen size. Most tests
 * build an SDL_Event by hand, pass it to Input::FeedSdlEvent, step the world and read the result
 * through Input. The fixture sets an 800 x 600 screen, on which the expected pixel positions rest.
 * The last two tests stand apart from it: one takes sizes from a real offscreen window, the other
 * checks the desktop defaults.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace sky {
namespace {

// Events built by hand, as the window's pump would forward them (no SDL window:
// window coordinates are taken as pixels).
class SdlEventTest : public ::testing::Test {
protected:
    SdlEventTest() { Screen::SetSize(800, 600); }
    // Screen size is static and the Platform test expects the defaults, so they are put back after
    // each test here.
    ~SdlEventTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        // Zeroing leaves windowID at 0, which is no window's id.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // SDL gives finger positions as fractions of the window, with y running down from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    World world;
};

TEST_F(SdlEventTest, KeysMapToKeyCodesAndRepeatsAreIgnored) {
    const struct {
        SDL_Keycode sym;
        KeyCode key;
    } map[] = {{SDLK_w, KeyCode::W}, {SDLK_SPACE, KeyCode::Space}, {SDLK_1, KeyCode::Alpha1},
               {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_KP_7, KeyCode::Keypad7},
               {SDLK_F5, KeyCode::F5}, {SDLK_ESCAPE, KeyCode::Escape}};
    // Each key goes through press, auto-repeat and release in three frames and is up before the
    // next one starts.
    for (const auto& m : map) {
        SCOPED_TRACE(EnumName(m.key));
        Input::FeedSdlEvent(Key(SDL_KEYDOWN, m.sym));
        world.Step();
        EXPECT_TRUE(Input::GetKeyDown(m.key));
        Input::FeedSdlEvent(Key(SDL_KEYDOWN, m.sym, true));
        world.Step();
        EXPECT_TRUE(Input::GetKey(m.key));
        EXPECT_FALSE(Input::GetKeyDown(m.key));
        Input::FeedSdlEvent(Key(SDL_KEYUP, m.sym));
        world.Step();
        EXPECT_TRUE(Input::GetKeyUp(m.key));
    }
}

TEST_F(SdlEventTest, MouseUsesBottomLeftOriginAndSdlButtonNumbers) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 100;  // 100 below the top of a 600-pixel screen
    move.motion.xrel = 4;
    move.motion.yrel = 6;  // downwards
    Input::FeedSdlEvent(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    Input::FeedSdlEvent(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is set, so the read must come from it; FLIPPED reverses the sign, 1.5 to -1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Input::FeedSdlEvent(wheel);
    world.Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 500, 0));
    // Taken from xrel and yrel with y negated, not from the change in position.
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(4, -6));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // SDL_BUTTON_RIGHT is 3, yet the engine's index is 1; simply subtracting one would press
    // button 2.
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1.5f));
}

TEST_F(SdlEventTest, FingersBecomeTouchesInPixels) {
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f));
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // x is 0.25 * 800 = 200; y is flipped to a bottom origin, (1 - 0.25) * 600 = 450. SDL ids 7001
    // and 9002 become 0 and 1 in order of arrival.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));

    Input::FeedSdlEvent(Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.25f));
    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 9002, 0.5f, 0.5f));
    // Motion for an id with no finger down must not create a touch, so the count below stays at 2.
    Input::FeedSdlEvent(Finger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f));  // unknown finger
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlEventTest, LosingFocusReleasesEverything) {
    // No key-up event follows in this test: the focus loss alone must lift the key, or it would
    // stay held.
    Input::FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_w));
    world.Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::FeedSdlEvent(focus);
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlEventTest, TypedTextIsTheFramesInputString) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "6\u00e9");
    Input::FeedSdlEvent(typed);
    // The same event is reused; texts fed within one frame are joined in order.
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "4");
    Input::FeedSdlEvent(typed);
    world.Step();
    EXPECT_EQ(Input::inputString(), "6\u00e94");
    world.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(SdlEventTest, ResizeSetsTheScreenSize) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1280;
    resize.window.data2 = 720;
    Input::FeedSdlEvent(resize);
    // Read without a Step: size events act as soon as they are fed.
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

// A real (offscreen) SDL window: its events carry its id and its pixel size.
TEST(SdlWindowEvents, ScreenFollowsTheWindow) {
    // The driver is chosen while video starts, so the hint has to come before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << SDL_GetError();
    }
    World world;
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    shown.window.windowID = SDL_GetWindowID(window);
    // No size is set in the event, so 640 x 480 has to come from the window found by its id.
    Input::FeedSdlEvent(shown);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 480);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window);
    move.motion.x = 10;
    move.motion.y = 80;
    Input::FeedSdlEvent(move);
    world.Step();
    // y is flipped against the window's height: 480 - 80 = 400.
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 400, 0));

    // The window has to go before the video subsystem is shut down.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(Platform, DesktopDefaults) {
    // Holds only while tests that ran earlier in the process restore the size they changed.
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetMobilePlatformForTesting(true);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetMobilePlatformForTesting(false);
    // Sizes below 1 are raised to 1, for zero and negative values alike.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace sky
