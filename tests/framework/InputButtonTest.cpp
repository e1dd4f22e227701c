// On-screen buttons: press and release values with and without raising on
// release and with sensitivity, reset on disable, never muted on the
// desktop, and nothing raised without a hub or module.
#include "ControlsTestSupport.h"
#include "framework/InputButton.h"

namespace sky::test {
namespace {

// Drives on-screen buttons with simulated touches and mouse events and compares what arrives on
// their hub channels with exact value lists. Button places a button at a fixed spot and Tap
// presses and releases that spot, so a test has to start the registry and attach its listener
// before it taps. The channel drops repeated values, so the lists hold changes rather than calls.
// The last test does without the fixture and calls the pointer handlers directly, first with no
// hub and then with a hub that has no module.
class InputButtonTest : public ControlsWorld {
protected:
    InputButton& Button(InputType type, bool raiseOnUp, float sensitivity) {
        InputButton& b = Widget("Button", {300, 200}, {100, 100}).gameObject().AddComponent<InputButton>();
        b.Type = type;
        b.RaiseOnUp = raiseOnUp;
        b.Sensitivity = sensitivity;
        return b;
    }
    void Tap() {
        Touch(0, {300, 200}, TouchPhase::Began);
        Touch(0, {300, 200}, TouchPhase::Ended);
    }
};

struct ButtonCase {
    const char* name;
    bool raiseOnUp;
    float sensitivity;
    Values sent;  // over press, release, press, release
};

TEST_F(InputButtonTest, PressAndReleaseValues) {
    // When the release is kept, the second press raises 1 onto a channel already at 1, so two taps
    // give one value. When it is raised, the 0 in between lets the second press through.
    const ButtonCase cases[] = {
        {"logical, release raised", true, 0.0f, {1.0f, 0.0f, 1.0f, 0.0f}},
        {"logical, release kept", false, 0.0f, {1.0f}},  // the channel still holds 1
        {"scaled, release raised", true, 0.5f, {0.5f, 0.0f, 0.5f, 0.0f}},
        {"scaled, release kept", false, 0.5f, {0.5f}},
    };
    int i = 0;
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use channels 100 to 103, one each, so a 1 kept by one case cannot swallow the
        // first press of the next.
        const InputType type = static_cast<InputType>(100 + i++);
        InputButton& b = Button(type, c.raiseOnUp, c.sensitivity);
        if (i == 1) StartRegistry();  // later buttons are injected when created
        ChannelLog& log = Listen(type);
        Tap();
        Tap();
        EXPECT_EQ(log.values, c.sent);
        EXPECT_FALSE(b.isHeld());
        // The buttons are all made at the same spot; switching off the finished one leaves the
        // next taps to its successor.
        b.gameObject().SetActive(false);
    }
}

TEST_F(InputButtonTest, DisablingAHeldButtonReleasesIt) {
    InputButton& raising = Button(InputType::Ability1, true, 0.0f);
    InputButton& keeping = Button(InputType::Ability2, false, 0.0f);
    // Moved 300 to the right so that the two 100 wide buttons do not overlap and each finger holds
    // its own.
    keeping.transform().SetPosition({600, 200, 0});
    StartRegistry();
    ChannelLog& one = Listen(InputType::Ability1);
    ChannelLog& two = Listen(InputType::Ability2);
    Touches({{0, {300, 200}, TouchPhase::Began}, {1, {600, 200}, TouchPhase::Began}});
    ASSERT_TRUE(raising.isHeld() && keeping.isHeld());
    // One button is disabled as a component, the other through its object; both routes have to end
    // the hold.
    raising.SetEnabled(false);
    keeping.gameObject().SetActive(false);
    EXPECT_EQ(one.values, (Values{1.0f, 0.0f}));
    EXPECT_EQ(two.values, (Values{1.0f}));
    EXPECT_FALSE(raising.isHeld());
    EXPECT_FALSE(keeping.isHeld());
    // Disabling again (nothing held) sends nothing more.
    raising.SetEnabled(true);
    // The channel is already at 0 here, so the held flag checked above is what shows that the
    // state itself was cleared.
    raising.SetEnabled(false);
    EXPECT_EQ(one.values, (Values{1.0f, 0.0f}));
}

TEST_F(InputButtonTest, ButtonsWorkWithTheMouseOnTheDesktop) {
    // Set before StartRegistry, because the hub picks its module for the platform during that
    // pass.
    Application::SetMobilePlatformForTesting(false);
    Button(InputType::Jump, true, 0.0f);
    StartRegistry();
    ASSERT_EQ(hub->GetInputModule()->GetMode(), InputMod::Mouse);
    ChannelLog& jump = Listen(InputType::Jump);
    Mouse({300, 200}, false, false, false);
    Mouse({300, 200}, true, true, false);
    Mouse({300, 200}, false, false, true);
    EXPECT_EQ(jump.values, (Values{1.0f, 0.0f}));
}

// A hub bean whose module is missing: records what reaches it.
class ModulelessHub : public MonoBehaviour, public IInputManager {
public:
    static void Describe(TypeBuilder<ModulelessHub>& t) { t.Base<MonoBehaviour>(); }
    int raises = 0;
    void SubscribeToInputEvent(InputType, const InputAction&, bool) override {}
    void UnsubscribeFromInputEvent(InputType, const InputAction&) override {}
    // Both raise methods share one counter, so a value is noticed whether the button sends it
    // logically or scaled.
    void RaiseInputEvent(InputType, float) override { ++raises; }
    void RaiseLogicalInputEvent(InputType, bool) override { ++raises; }
    void SetInputMod(InputMod) override {}
    IInputModule* GetInputModule() const override { return nullptr; }
    InputMod GetInputMod() const override { return InputMod::None; }
};

TEST(InputButtonWithoutHub, RaisesNothingWithoutAHubOrItsModule) {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterFrameworkTypes(r);
    RegisterUiTypes(r);
    RegisterFrameworkIoTypes(r);
    r.Register<ModulelessHub>("Test.ModulelessHub");
    SystemsManager::ResetRegistry();
    World world;
    PointerEventData pointer;

    InputButton& orphan = GameObject::Create("Orphan").AddComponent<InputButton>();
    orphan.Type = InputType::Jump;
    orphan.RaiseOnUp = true;
    GameObject::Create("Systems").AddComponent<SystemsManager>();
    EXPECT_TRUE(orphan.IsMuted());
    orphan.OnPointerDown(pointer);  // no hub: nothing happens
    orphan.OnPointerUp(pointer);

    ModulelessHub& fake = GameObject::Create("Fake hub").AddComponent<ModulelessHub>();
    // Registered before the next button is created, since a button made after start-up is injected
    // on creation.
    SystemsManager::Register(&fake);
    InputButton& button = GameObject::Create("Button").AddComponent<InputButton>();
    button.Type = InputType::Jump;
    button.RaiseOnUp = true;
    // A sensitivity other than 0 selects the scaled value, as in the table test above.
    button.Sensitivity = 1.0f;
    EXPECT_TRUE(button.IsMuted());
    button.OnPointerDown(pointer);
    button.OnPointerUp(pointer);
    EXPECT_EQ(fake.raises, 0);
    // The registry is static and outlives the local world, so it is emptied before the fake hub
    // goes away with that world.
    SystemsManager::ResetRegistry();
}

}  // namespace
}  // namespace sky::test
