// The controls list reaches the game in the shipped hub: each key and mouse
// binding as SDL reports it to a window (W, A, S, D, mouse look, Space, F
// and the right button, E, 1 to 7) raises its input channel, and so does a
// touch on each on-screen button. What the hero makes of each channel is the
// hero's scenario test.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameController.h"
#include "framework/InputManager.h"
#include "hero/PlayerController.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky {
namespace {

// The zeroed event leaves the key's repeat flag at 0, so each key-down reads as a fresh press.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event MouseButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}
SDL_Event Motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

class DesktopControlsTest : public test::ShippedAssetsTest {
protected:
    // The save is stored before the hub is loaded, so it is in place when the load begins. A
    // failed assertion here skips the test body, but TearDown still runs, and resetting an empty
    // world is harmless.
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        StorePastTheStartScene();
        world = LoadTheHub();
        ASSERT_NE(world, nullptr);
        InputManager* hub = world->FindObjectOfType<InputManager>();
        ASSERT_NE(hub, nullptr);
        // One object is the listener for all channels; the channel's number, passed with it,
        // differs for each subscription.
        listener = &GameObject::Create("Channel listener");
        for (InputType type : InputEnumUtils::AllInputsTypes) {
            hub->SubscribeToInputEvent(
                type,
                IInputManager::InputAction::Bound(listener, static_cast<int>(type),
                                                  [this, type](float v) { raised[type].push_back(v); }),
                false);
        }
    }
    void TearDown() override {
        // The world holds callbacks that write to `raised`. As `raised` is declared after `world`,
        // it would be destroyed first, so the world is ended here while the map still exists.
        world.reset();
        ShippedAssetsTest::TearDown();
    }

    // The largest value of each sign raised on the channel since the last call.
    std::pair<float, float> Take(InputType type) {
        // Both start at 0, so a silent channel gives {0, 0} and one that raised 0.3 and 1 gives
        // {0, 1}.
        float lo = 0, hi = 0;
        for (float v : raised[type]) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Drops the values of all channels, not only the one asked for.
        raised.clear();
        return {lo, hi};
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }

    std::unique_ptr<World> world;
    GameObject* listener = nullptr;
    std::map<InputType, std::vector<float>> raised;
};

TEST_F(DesktopControlsTest, EachKeyAndMouseBindingRaisesItsChannel) {
    // `press` is called once per step while the input is held, `release` once at the end. `sign`
    // tells apart bindings that share a channel, such as W and S.
    struct Binding {
        const char* name;
        std::function<void()> press, release;
        InputType channel;
        int sign;
    };
    // The key code is captured by value, so the returned closures stay valid after this call. They
    // become std::function when passed to `add`.
    auto key = [](SDL_Keycode k) {
        return std::make_pair([k] { Input::FeedSdlEvent(Key(SDL_KEYDOWN, k)); },
                              [k] { Input::FeedSdlEvent(Key(SDL_KEYUP, k)); });
    };
    std::vector<Binding> bindings;
    auto add = [&](const char* name, std::pair<std::function<void()>, std::function<void()>> io, InputType channel,
                   int sign) { bindings.push_back({name, io.first, io.second, channel, sign}); };
    add("W", key(SDLK_w), InputType::VerticalMove, 1);
    add("S", key(SDLK_s), InputType::VerticalMove, -1);
    add("D", key(SDLK_d), InputType::HorizontalMove, 1);
    add("A", key(SDLK_a), InputType::HorizontalMove, -1);
    add("Space", key(SDLK_SPACE), InputType::Jump, 1);
    add("F", key(SDLK_f), InputType::Kick, 1);
    add("E", key(SDLK_e), InputType::Interact, 1);
    const SDL_Keycode digits[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7};
    // Relies on seven consecutive ability channels: key 1 has i = 0 and maps to Ability1, key 7
    // has i = 6 and maps to Ability1 + 6.
    for (int i = 0; i < 7; ++i)
        add("digit", key(digits[i]), static_cast<InputType>(static_cast<int>(InputType::Ability1) + i), 1);
    add("right button",
        {[] { Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)); },
         [] { Input::FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)); }},
        InputType::Kick, 1);
    // Moving the mouse right or up turns the view as dragging the look pad does: negative.
    add("mouse right", {[] { Input::FeedSdlEvent(Motion(12, 0)); }, [] {}}, InputType::Horizontal, -1);
    // SDL counts y downward, so -12 is an upward movement. Motion has nothing to let go of, hence
    // the empty release.
    add("mouse up", {[] { Input::FeedSdlEvent(Motion(0, -12)); }, [] {}}, InputType::Vertical, -1);

    for (const Binding& b : bindings) {
        SCOPED_TRACE(std::string(b.name) + " on " + EnumToString(b.channel));
        Steps(60);  // everything settled
        // The result is ignored; the call empties the record so that values left from the previous
        // binding do not count for this one.
        Take(b.channel);
        // Fed again before each step because a motion event describes a single movement; one event
        // would turn the view only once.
        for (int i = 0; i < 30; ++i) {
            b.press();
            world->Step();
        }
        b.release();
        // The steps after the release are recorded too, so a swing to the opposite sign while the
        // channel settles would fail the checks below.
        Steps(60);
        const auto [lo, hi] = Take(b.channel);
        // The expected side must reach at least half, while the other must stay exactly 0. For W
        // that means hi >= 0.5 and lo == 0, for S lo <= -0.5 and hi == 0.
        if (b.sign > 0) {
            EXPECT_GE(hi, 0.5f);
            EXPECT_EQ(lo, 0.0f);
        } else {
            EXPECT_LE(lo, -0.5f);
            EXPECT_EQ(hi, 0.0f);
        }
    }
}

TEST_F(DesktopControlsTest, OnScreenButtonsRaiseTheirChannelsOnTheDesktop) {
    const struct {
        const char* path;
        InputType channel;
    } buttons[] = {{"Controls/JumpButton", InputType::Jump},
                   {"Controls/KickButton", InputType::Kick},
                   {"Controls/SkillButton1", InputType::Ability1}};
    GameObject* canvas = GameObject::Find("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    // Touches go straight into the input state here, not through SDL events as in the test above.
    InputState& state = world->System<InputSystem>().state();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.path);
        Transform* t = canvas->transform().Find(b.path);
        // Checked before touching, as a button that is missing or hidden could not raise its
        // channel.
        ASSERT_TRUE(t && t->gameObject().activeInHierarchy());
        Vector3 c[4];
        AsRectTransform(t)->GetWorldCorners(c);
        Steps(60);
        Take(b.channel);
        // Corners 0 and 2 are diagonally opposite, so their average is the button's centre: (100,
        // 40) and (180, 120) give (140, 80). The returned id is needed to end this same touch.
        const int finger = state.BeginTouch(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
        Steps(5);
        state.EndTouch(finger);
        // Stepping on after the touch ends also records a channel that is raised on release.
        Steps(60);
        // `second` is the largest positive value; unlike the analog checks above, a button must
        // give exactly 1.
        EXPECT_EQ(Take(b.channel).second, 1.0f);
    }
}

}  // namespace
}  // namespace sky
