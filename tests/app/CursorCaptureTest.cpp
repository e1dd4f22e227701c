// Mouse look in a window: what captures the mouse and what frees it, and
// what a free or captured mouse lets through to the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/CursorCapture.h"

namespace sky {
namespace {

class CursorCaptureTest : public ::testing::Test {
protected:
    // The callbacks read the fixture's flags when they are called, so a test can change overUi or
    // screenOpen at any time after construction.
    CursorCaptureTest()
        : cursor({[this] { return overUi; }, [this] { return screenOpen; },
                  [this](bool on) { platform.push_back(on); }}) {}

    // Only the relative movement is set; the zeroed event leaves the pointer position at 0. A
    // negative dy is upward.
    static SDL_Event Motion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // Takes a copy, so changes Filter makes to the event are lost. Tests that look at the motion
    // afterwards call cursor.Filter on their own event.
    bool Passes(SDL_Event e) { return cursor.Filter(e); }
    // Clicks the button on the game view: what the press and the release let through.
    std::vector<bool> Click(Uint8 button) {
        // A braced list is evaluated left to right, so the press is filtered before the release.
        return {Passes(Button(SDL_MOUSEBUTTONDOWN, button)), Passes(Button(SDL_MOUSEBUTTONUP, button))};
    }

    bool overUi = false;
    bool screenOpen = false;
    std::vector<bool> platform;  // relative mouse mode switches, in order
    // Declared last, so the flags and the switch list exist before it is built and outlive it.
    CursorCapture cursor;
};

TEST_F(CursorCaptureTest, AClickOnTheGameViewCapturesAndReachesNothingAndOnlyACapturedMouseTurnsTheView) {
    // Filter rewrites the event in place: a free motion still passes, but with its deltas set to
    // zero.
    SDL_Event free = Motion(12, -4);
    EXPECT_TRUE(cursor.Filter(free));
    EXPECT_EQ(free.motion.xrel, 0) << "the pointer moves, the view does not";
    EXPECT_EQ(free.motion.yrel, 0);

    // The release is held back too, although the mouse is already captured by then; otherwise the
    // game would get a release without its press.
    EXPECT_EQ(Click(SDL_BUTTON_RIGHT), (std::vector<bool>{false, false})) << "no kick from the capturing click";
    EXPECT_TRUE(cursor.captured());
    EXPECT_EQ(platform, std::vector<bool>{true});

    SDL_Event look = Motion(12, -4);
    EXPECT_TRUE(cursor.Filter(look));
    EXPECT_EQ(look.motion.xrel, 12);
    EXPECT_EQ(Click(SDL_BUTTON_RIGHT), (std::vector<bool>{true, true})) << "a captured right click kicks";
}

TEST_F(CursorCaptureTest, AClickOnTheUiOrUnderAnOpenScreenIsTheUisAndCapturesNothing) {
    // Each condition is tried alone, so either one is enough to leave the click to the UI.
    overUi = true;
    EXPECT_EQ(Click(SDL_BUTTON_LEFT), (std::vector<bool>{true, true}));
    overUi = false;
    screenOpen = true;
    EXPECT_EQ(Click(SDL_BUTTON_LEFT), (std::vector<bool>{true, true}));
    EXPECT_FALSE(cursor.captured());
    // No switch at all, not even a redundant "off".
    EXPECT_TRUE(platform.empty());
}

TEST_F(CursorCaptureTest, EscapeFocusLossAndAnOpeningScreenFreeTheMouse) {
    Click(SDL_BUTTON_LEFT);
    EXPECT_TRUE(Passes(Key(SDLK_ESCAPE))) << "the game hears Escape too";
    EXPECT_FALSE(cursor.captured());

    Click(SDL_BUTTON_LEFT);
    EXPECT_TRUE(Passes(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(cursor.captured());

    // The first AfterFrame, with no screen open, must keep the capture. The second sees the open
    // screen and frees the mouse, with no event involved.
    Click(SDL_BUTTON_LEFT);
    cursor.AfterFrame();
    EXPECT_TRUE(cursor.captured());
    screenOpen = true;
    cursor.AfterFrame();
    EXPECT_FALSE(cursor.captured());
    // Three captures, each followed by one release; a repeated switch in either direction would
    // add an entry and fail.
    EXPECT_EQ(platform, (std::vector<bool>{true, false, true, false, true, false}));
}

}  // namespace
}  // namespace sky
