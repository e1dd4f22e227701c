// Input hub: channel clamping and the change filter, subscriptions, module
// choice and mode switching, desktop polling with look smoothing, and the
// authored axes table.
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "InputTestSupport.h"
#include "engine/input/InputAxisFile.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "framework/PCInputsModule.h"

namespace sky::test {
namespace {

// Tests the input hub from raised value to subscriber, and the modules that feed it. The fixture
// adds a hub without starting the registry, so tests of channels and subscriptions run with no
// module, while tests that need one call StartRegistry to have it chosen. The polling tests swap
// in key axes, press keys in the input state and step the world, so values travel from key to axis
// to module to channel to log. Channels belong to the hub and outlast a change of module. The
// final test stands apart and checks the shipped axes file.
class InputHubTest : public InputWorld {
protected:
    void SetUp() override {
        InputWorld::SetUp();
        AddHub();
    }
};

struct FilterCase {
    const char* name;
    float before;  // raised first (0 leaves the fresh channel as it is)
    // The value under test, raised after the log is attached; the earlier raises stay out of the
    // log.
    float raised;
    bool sent;
    float value;  // what the channel sends and keeps when sent
};

TEST_F(InputHubTest, ClampsAndDropsApproximatelyEqualValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The tolerance scales with the larger magnitude: at 0.5 it is about 5e-7, so a step of 4e-7
    // is dropped and one of 6e-7 is sent. At -0.25 it is about 2.5e-7, which still covers 2e-7.
    // Near 0 a floor of a few smallest floats takes over, so 1e-30 counts as a change.
    const FilterCase cases[] = {
        {"above the range is clamped", 0.0f, 1.7f, true, 1.0f},
        {"the same clamped value again", 1.7f, 1.7f, false, 1.0f},
        {"below the range is clamped", 0.0f, -3.0f, true, -1.0f},
        {"zero on a channel at zero", 0.0f, 0.0f, false, 0.0f},
        {"within a millionth of the larger magnitude", 0.5f, 0.5f + 4e-7f, false, 0.5f},
        {"just beyond a millionth", 0.5f, 0.5f + 6e-7f, true, 0.5f + 6e-7f},
        {"within a millionth, negative", -0.25f, -0.25f - 2e-7f, false, -0.25f},
        {"a few smallest floats near zero", 0.0f, 4.0f * tiny, false, 0.0f},
        {"small but far above the float floor", 0.0f, 1e-30f, true, 1e-30f},
        {"a different value", 0.5f, 0.25f, true, 0.25f},
        {"not a number counts as zero", 0.5f, nan, true, 0.0f},
        {"infinity clamps to one", 0.5f, inf, true, 1.0f},
        {"minus infinity clamps to minus one", 0.5f, -inf, true, -1.0f},
        {"infinity on a channel at one", 1.0f, inf, false, 1.0f},
        {"not a number on a channel at zero", 0.0f, nan, false, 0.0f},
    };
    int i = 0;
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A channel of its own per case.
        const InputType type = static_cast<InputType>(100 + (i++ % 7));
        // The fifteen cases take turns on channels 100 to 106, so a channel may still hold an
        // earlier result. Passing through 0.75 makes the last 0 a real change, which leaves the
        // channel at exactly 0 whatever it held before.
        hub->RaiseInputEvent(type, 0.0f);
        hub->RaiseInputEvent(type, 0.75f);
        hub->RaiseInputEvent(type, 0.0f);
        if (c.before != 0.0f) hub->RaiseInputEvent(type, c.before);
        ChannelLog& log = Listen(type);
        hub->RaiseInputEvent(type, c.raised);
        if (c.sent) {
            ASSERT_EQ(log.values.size(), 1u);
            EXPECT_EQ(log.values[0], c.value);
        } else {
            EXPECT_TRUE(log.values.empty());
        }
        // For a dropped value this shows that the channel kept the old one: after 0.5 + 4e-7 it
        // still holds exactly 0.5.
        EXPECT_EQ(Last(type), c.value);
        // The channel comes round again seven cases later, and this log should not hear those
        // raises.
        hub->UnsubscribeFromInputEvent(type, &log, &ChannelLog::On);
    }
}

TEST_F(InputHubTest, LogicalValuesAreOneAndZeroWithTheSameFilter) {
    ChannelLog& jump = Listen(InputType::Jump);
    // Of the five raises two change the channel, 0 to 1 and 1 to 0, and those two are sent.
    hub->RaiseLogicalInputEvent(InputType::Jump, false);  // the channel already holds 0
    hub->RaiseLogicalInputEvent(InputType::Jump, true);
    hub->RaiseLogicalInputEvent(InputType::Jump, true);
    hub->RaiseLogicalInputEvent(InputType::Jump, false);
    hub->RaiseLogicalInputEvent(InputType::Jump, false);
    EXPECT_EQ(jump.values, (Values{1.0f, 0.0f}));
}

TEST_F(InputHubTest, SubscriptionsFollowTheirCallbacks) {
    // Raised before anyone listens; the channel stores the value all the same, ready for a late
    // subscriber.
    hub->RaiseInputEvent(InputType::Kick, 0.3f);
    ChannelLog& late = GameObject::Create("late").AddComponent<ChannelLog>();
    hub->SubscribeToInputEvent(InputType::Kick, &late, &ChannelLog::On, true);
    EXPECT_EQ(late.Take(), (Values{0.3f}));  // called at once with the last value
    ChannelLog& quiet = GameObject::Create("quiet").AddComponent<ChannelLog>();
    hub->SubscribeToInputEvent(InputType::Kick, &quiet, &ChannelLog::On, false);
    EXPECT_TRUE(quiet.values.empty());

    // Twice subscribed: called twice; one unsubscribe removes one entry.
    hub->SubscribeToInputEvent(InputType::Kick, &quiet, &ChannelLog::On);
    // Each raise in this test uses a new value, because a repeated one would be filtered out and
    // reach nobody.
    hub->RaiseInputEvent(InputType::Kick, 0.6f);
    EXPECT_EQ(quiet.Take(), (Values{0.6f, 0.6f}));
    hub->UnsubscribeFromInputEvent(InputType::Kick, &quiet, &ChannelLog::On);
    hub->UnsubscribeFromInputEvent(InputType::Kick, IInputManager::InputAction());  // empty: nothing
    hub->RaiseInputEvent(InputType::Kick, 0.7f);
    EXPECT_EQ(quiet.Take(), (Values{0.7f}));
    // The two that remain are the late log and one of the quiet log's two entries.
    EXPECT_EQ(hub->FindChannel(InputType::Kick)->SubscriberCount(), 2u);

    // A subscriber that died is skipped.
    DestroyImmediate(&late.gameObject());
    hub->RaiseInputEvent(InputType::Kick, 0.8f);
    EXPECT_EQ(quiet.Take(), (Values{0.8f}));
    EXPECT_EQ(hub->FindChannel(InputType::Kick)->SubscriberCount(), 1u);
}

TEST_F(InputHubTest, EveryTypeHasAChannelAndOtherValuesAreIgnored) {
    for (InputType t : InputEnumUtils::AllInputsTypes) {
        ASSERT_NE(hub->FindChannel(t), nullptr) << EnumName(t);
        EXPECT_EQ(hub->FindChannel(t)->Type(), t);
    }
    // A number that belongs to no channel; subscribing and raising with it must do nothing rather
    // than fail.
    const InputType stray = static_cast<InputType>(50);
    EXPECT_EQ(hub->FindChannel(stray), nullptr);
    ChannelLog& log = GameObject::Create("log").AddComponent<ChannelLog>();
    // Asks for the last value at once, so a call made during subscription would show up in the log
    // too.
    hub->SubscribeToInputEvent(stray, &log, &ChannelLog::On, true);
    hub->RaiseInputEvent(stray, 1.0f);
    hub->RaiseLogicalInputEvent(stray, true);
    EXPECT_TRUE(log.values.empty());
}

TEST_F(InputHubTest, ModuleIsChosenAtPostInjectionByPlatform) {
    // The hub exists but has not been through the registry yet, and the module is chosen there.
    EXPECT_EQ(hub->GetInputModule(), nullptr);
    world.StepFrames(2);  // no module yet: the per-frame step does nothing
    StartRegistry();
    ASSERT_NE(hub->GetInputModule(), nullptr);
    EXPECT_EQ(hub->GetInputModule()->GetMode(), InputMod::Mouse);
    EXPECT_EQ(hub->GetInputMod(), InputMod::None);  // the default module stores no mode

    // Clears the first hub out of the registry so that the second start-up pass works with the
    // phone hub. The platform is switched before that pass, as the choice is made once it runs.
    SystemsManager::ResetRegistry();
    Application::SetMobilePlatformForTesting(true);
    InputManager& phoneHub = GameObject::Create("Phone input").AddComponent<InputManager>();
    StartRegistry();
    ASSERT_NE(phoneHub.GetInputModule(), nullptr);
    EXPECT_EQ(phoneHub.GetInputModule()->GetMode(), InputMod::Touch);
}

TEST_F(InputHubTest, SwitchingModesKeepsChannelsAndRefusesOtherModes) {
    StartRegistry();
    ChannelLog& look = Listen(InputType::Horizontal);
    hub->RaiseInputEvent(InputType::Horizontal, 0.4f);
    hub->SetInputMod(InputMod::Touch);
    EXPECT_EQ(hub->GetInputMod(), InputMod::Touch);
    IInputModule* touch = hub->GetInputModule();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->GetMode(), InputMod::Touch);
    // The value raised under the desktop module is still there after the switch, because the hub
    // owns the channels.
    EXPECT_EQ(Last(InputType::Horizontal), 0.4f);
    hub->RaiseInputEvent(InputType::Horizontal, -0.4f);
    // One subscription received both values, one from before the switch and one from after it,
    // without subscribing again.
    EXPECT_EQ(look.Take(), (Values{0.4f, -0.4f}));

    // Refused after the mode was stored, before the module changes.
    EXPECT_THROW(hub->SetInputMod(InputMod::None), std::invalid_argument);
    // The stored mode and the active module differ after a refused call: the mode reads None while
    // the touch module stays in place.
    EXPECT_EQ(hub->GetInputMod(), InputMod::None);
    EXPECT_EQ(hub->GetInputModule(), touch);
    EXPECT_THROW(hub->SetInputMod(static_cast<InputMod>(7)), std::invalid_argument);
    EXPECT_EQ(hub->GetInputModule(), touch);

    // A refused call does not block later ones; a valid mode brings the two back into step.
    hub->SetInputMod(InputMod::Mouse);
    EXPECT_EQ(hub->GetInputMod(), InputMod::Mouse);
    EXPECT_EQ(hub->GetInputModule()->GetMode(), InputMod::Mouse);
}

// Desktop polling with key axes standing in for every channel.
class DesktopPollingTest : public InputHubTest {
protected:
    void SetUp() override {
        InputHubTest::SetUp();
        std::vector<InputAxis> axes;
        // Keys give a steady 0 or 1, which makes the smoothing of the look channels predictable;
        // the shipped table drives those two by mouse movement.
        for (auto [name, key] : {std::pair{"Horizontal", KeyCode::L}, std::pair{"Vertical", KeyCode::K},
                                 std::pair{"HorizontalMove", KeyCode::D}, std::pair{"VerticalMove", KeyCode::W},
                                 std::pair{"Jump", KeyCode::Space}, std::pair{"Kick", KeyCode::F},
                                 std::pair{"Interact", KeyCode::E}}) {
            InputAxis a;
            a.name = name;
            a.positiveButton = key;
            axes.push_back(a);
        }
        for (int i = 1; i <= 7; ++i) {
            InputAxis a;
            a.name = "Ability" + std::to_string(i);
            // Relies on the number keys having consecutive codes: i = 3 gives Alpha1 + 2, which is
            // Alpha3.
            a.positiveButton = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i - 1);
            axes.push_back(a);
        }
        // The base fixture has already loaded the shipped axes; this table is set after that and
        // before the first polled frame.
        input().SetAxes(axes);
        StartRegistry();
    }
    InputSystem& input() { return world.System<InputSystem>(); }
};

TEST_F(DesktopPollingTest, LookAxesCloseATenthOfTheGapPerFrameOthersJumpAtOnce) {
    ChannelLog& lookX = Listen(InputType::Horizontal);
    ChannelLog& lookY = Listen(InputType::Vertical);
    ChannelLog& jump = Listen(InputType::Jump);
    ChannelLog& move = Listen(InputType::HorizontalMove);
    input().state().PressKey(KeyCode::L);
    input().state().PressKey(KeyCode::K);
    input().state().PressKey(KeyCode::Space);
    input().state().PressKey(KeyCode::D);
    world.StepFrames(3);
    // Each frame adds a tenth of what is left to the target 1: 0.1, then 0.1 + 0.09 = 0.19, then
    // 0.19 + 0.081 = 0.271.
    const Values smoothed{0.1f, 0.1f + 0.9f * 0.1f, 0.19f + 0.81f * 0.1f};
    ASSERT_EQ(lookX.values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(lookX.values[i], smoothed[i], 1e-6f);
        EXPECT_NEAR(lookY.values[i], smoothed[i], 1e-6f);
    }
    // The keys stay down for three frames, but the channel drops the repeated 1, so one value
    // arrives.
    EXPECT_EQ(jump.values, (Values{1.0f}));
    EXPECT_EQ(move.values, (Values{1.0f}));

    // Released: the look value decays the same way, jump drops at once.
    input().state().ReleaseKey(KeyCode::L);
    input().state().ReleaseKey(KeyCode::Space);
    // Throws away the three rising values so that the next frame's value stands alone in the log.
    lookX.Take();
    world.Step();
    ASSERT_EQ(lookX.values.size(), 1u);
    // The target is now 0, so a tenth of 0.271 is lost and about 0.2439 remains.
    EXPECT_NEAR(lookX.values[0], 0.271f * 0.9f, 1e-6f);
    EXPECT_EQ(jump.values, (Values{1.0f, 0.0f}));
}

TEST_F(DesktopPollingTest, TypesWithAnIgnoreRecordAreSkippedWhateverTheFlag) {
    // The ignore records and axis names are reached through the concrete desktop module, so the
    // interface pointer is cast and checked first.
    auto* desktop = dynamic_cast<PCInputsModule*>(hub->GetInputModule());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->AxisName(InputType::Ability3), "Ability3");
    // What counts is that a record exists: the jump is skipped although its flag is false, just
    // like the kick with true.
    desktop->ToggleIgnoreInput(InputType::Jump, false);
    desktop->ToggleIgnoreInput(InputType::Kick, true);
    ChannelLog& jump = Listen(InputType::Jump);
    ChannelLog& kick = Listen(InputType::Kick);
    ChannelLog& ability = Listen(InputType::Ability3);
    input().state().PressKey(KeyCode::Space);
    input().state().PressKey(KeyCode::F);
    input().state().PressKey(KeyCode::Alpha3);
    world.Step();
    EXPECT_TRUE(jump.values.empty());
    EXPECT_TRUE(kick.values.empty());
    // Ability3 has no record and comes through in the same frame, so the two empty logs are not
    // due to polling having stopped.
    EXPECT_EQ(ability.values, (Values{1.0f}));
}

// A subscriber may switch the mode while the desktop module is polling: the
// module being replaced finishes its pass, then the new one takes over.
class ModeSwitcher : public MonoBehaviour {
public:
    InputManager* hub = nullptr;
    int calls = 0;
    void On(float) {
        ++calls;
        // This runs inside the desktop module's own polling pass, through the raise that called
        // the subscriber.
        hub->SetInputMod(InputMod::Touch);
    }
};

TEST_F(DesktopPollingTest, ASubscriberSwitchingTheModeDuringPollingEndsThePassSafely) {
    ModeSwitcher& switcher = GameObject::Create("switcher").AddComponent<ModeSwitcher>();
    switcher.hub = hub;
    hub->SubscribeToInputEvent(InputType::Jump, &switcher, &ModeSwitcher::On);
    ChannelLog& kick = Listen(InputType::Kick);  // polled after the jump
    input().state().PressKey(KeyCode::Space);
    input().state().PressKey(KeyCode::F);
    world.Step();
    EXPECT_EQ(switcher.calls, 1);
    // The kick comes after the jump in the pass, so its arrival shows that the replaced module
    // went on to the end.
    EXPECT_EQ(kick.Take(), (Values{1.0f}));
    ASSERT_NE(hub->GetInputModule(), nullptr);
    EXPECT_EQ(hub->GetInputModule()->GetMode(), InputMod::Touch);

    // Still being polled, the released key would send a 0 on the kick channel; the empty log below
    // shows that it is not.
    input().state().ReleaseKey(KeyCode::F);
    world.StepFrames(2);  // the touch module polls no keys
    EXPECT_TRUE(kick.values.empty());
    EXPECT_EQ(switcher.calls, 1);
}

TEST_F(DesktopPollingTest, TheTouchModulePollsNothing) {
    // The mode changes before the key goes down, so no desktop frame can see the press.
    hub->SetInputMod(InputMod::Touch);
    ChannelLog& jump = Listen(InputType::Jump);
    input().state().PressKey(KeyCode::Space);
    world.StepFrames(2);
    EXPECT_TRUE(jump.values.empty());
}

// The shipped axes table names every channel and maps the desktop keys.
TEST(InputAxesAsset, NamesEveryInputTypeAndMapsKeyboardAndMouse) {
    std::vector<InputAxis> axes;
    std::string error;
    // The lookups below need a loaded table, so the test stops here with the loader's message if
    // reading fails.
    ASSERT_TRUE(InputAxisFile::Load(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/input/axes.json", axes, error))
        << error;
    // Returns a pointer into the vector, valid as long as `axes` is not changed, or null for an
    // unknown name.
    auto find = [&](std::string_view name) -> const InputAxis* {
        for (const auto& a : axes)
            if (a.name == name) return &a;
        return nullptr;
    };
    // Axis names have to match the enum names exactly, since the lookup compares the text.
    for (const auto& m : EnumMembers<InputType>()) EXPECT_NE(find(m.name), nullptr) << m.name;

    // A set compares which keys are bound, not which of the four fields holds them. An unbound
    // field would add KeyCode::None and break the match.
    auto keys = [](const InputAxis* a) {
        return std::set<KeyCode>{a->positiveButton, a->negativeButton, a->altPositiveButton, a->altNegativeButton};
    };
    // Checked before use, because the key helper dereferences its argument.
    ASSERT_TRUE(find("HorizontalMove") && find("VerticalMove"));
    EXPECT_EQ(keys(find("HorizontalMove")),
              (std::set<KeyCode>{KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow}));
    EXPECT_EQ(keys(find("VerticalMove")),
              (std::set<KeyCode>{KeyCode::W, KeyCode::S, KeyCode::UpArrow, KeyCode::DownArrow}));
    EXPECT_EQ(find("Horizontal")->type, AxisType::MouseMovement);
    EXPECT_EQ(find("Horizontal")->axis, MouseAxis::X);
    EXPECT_EQ(find("Vertical")->type, AxisType::MouseMovement);
    EXPECT_EQ(find("Vertical")->axis, MouseAxis::Y);
    for (const char* name : {"Jump", "Kick", "Interact"})
        EXPECT_NE(find(name)->positiveButton, KeyCode::None) << name;
    for (int i = 1; i <= 7; ++i) {
        const InputAxis* a = find("Ability" + std::to_string(i));
        // Ability1 to Ability7 are expected on Alpha1 to Alpha7, using the same step from Alpha1
        // as the polling fixture.
        EXPECT_EQ(a->positiveButton, static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i - 1)) << i;
    }
}

}  // namespace
}  // namespace sky::test
