// The settings panel of the shipped canvas: opening fills its controls from
// the sound service and the store without writing anything, the handlers
// store what the player changes, the slider graphics follow the sound
// toggle, the plus and minus buttons step within the range, and the panel
// refuses to open during the control tutorial.
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/ChangeSliderValueClick.h"
#include "ui/SettingsPanel.h"

namespace sky::test {
namespace {

// Each test sets the sound service and the store first and then opens the panel, since opening is
// when the controls take their values. SetIsOn and SetValue play the part of the player and reach
// the handlers, while SetValueWithoutNotify places a value silently. Results are read from the
// sound service's fields, PlayerPrefs and the hub. A parameterised suite reuses the same fixture
// for the step buttons of the Music row.
constexpr const char* kRows = "Settings/Main/Window/";

class SettingsPanelTest : public MainCanvasTest {
protected:
    // The panel is checked before its members are read. A fatal failure here makes the test
    // framework skip the test body, so the tests can use the controls unchecked.
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvasAfterALevelLoad();
        panel = Find("Settings").GetComponent<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->toggleButton && panel->bloodToggleButton && panel->musicSlider && panel->effectsSlider &&
                    panel->sensivitySlider);
    }
    Slider& SliderOf(const std::string& row) { return *Find(kRows + row + "/Slider").GetComponent<Slider>(); }
    // The step component sits on the row itself, while the slider it moves is the row's child.
    ChangeSliderValueClick& StepsOf(const std::string& row) {
        return *Find(kRows + row).GetComponent<ChangeSliderValueClick>();
    }

    SettingsPanel* panel = nullptr;
};

// Closing is covered as well: the store and the sound fields are compared only after Close, so a
// write by either step would show.
TEST_F(SettingsPanelTest, OpeningFillsTheControlsWithoutStoringAnything) {
    sound->soundOn = false;
    sound->musicVolume = 0.25f;
    sound->effectsVolume = 0.75f;
    PlayerPrefs::SetInt("BloodOn", 0);
    hub->ShowSettings();
    EXPECT_TRUE(Shown("Settings/Main"));
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(panel->toggleButton->isOn());
    EXPECT_FALSE(panel->bloodToggleButton->isOn());
    EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(panel->effectsSlider->value(), 0.75f);
    // Nothing stored: half the slider's maximum, which is the hub's default.
    EXPECT_FLOAT_EQ(panel->sensivitySlider->maxValue(), 3.0f);
    // Half of the maximum of 3 is 1.5. The hub must give the same number, or the slider would show
    // a sensitivity the camera does not use.
    EXPECT_FLOAT_EQ(panel->sensivitySlider->value(), 1.5f);
    EXPECT_FLOAT_EQ(panel->sensivitySlider->value(), hub->GetCameraSensivity());
    for (const Ref<Image>& image : panel->uiSliders) EXPECT_EQ(image->sprite(), panel->sliderInactiveSprite);
    panel->Close();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(PlayerPrefs::HasKey("Sensivity"));
    // The fallback of -1 tells a stored 0 from a key that does not exist.
    EXPECT_EQ(PlayerPrefs::GetInt("BloodOn", -1), 0);
    EXPECT_FALSE(sound->soundOn);
    EXPECT_FLOAT_EQ(sound->musicVolume, 0.25f);

    // A stored sensitivity and no stored blood switch (on).
    PlayerPrefs::SetFloat("Sensivity", 2.25f);
    PlayerPrefs::DeleteKey("BloodOn");
    sound->soundOn = true;
    hub->ShowSettings();
    EXPECT_FLOAT_EQ(panel->sensivitySlider->value(), 2.25f);
    EXPECT_TRUE(panel->bloodToggleButton->isOn());
    for (const Ref<Image>& image : panel->uiSliders) EXPECT_EQ(image->sprite(), panel->sliderActiveSprite);
    // The switch shows on by default, but that default must not be written back.
    EXPECT_FALSE(PlayerPrefs::HasKey("BloodOn"));
}

// The refusal has to come before any side effect: no pause and no click sound, not just a hidden
// window.
TEST_F(SettingsPanelTest, TheControlTutorialKeepsThePanelShut) {
    tutorial->controlTutorial = true;
    panel->Open();
    EXPECT_FALSE(Shown("Settings/Main"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(sound->log.Count("PlayClip"), 0);
}

TEST_F(SettingsPanelTest, TheHandlersStoreThePlayersChoices) {
    hub->ShowSettings();
    panel->bloodToggleButton->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("BloodOn", -1), 0);
    panel->bloodToggleButton->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("BloodOn", -1), 1);

    panel->sensivitySlider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensivity", 0), 2.5f);
    // The hub gives the new value while the panel is still open, so no closing step is needed to
    // apply it.
    EXPECT_FLOAT_EQ(hub->GetCameraSensivity(), 2.5f);

    // Two different values, so that handlers wired to the wrong slider would be noticed.
    panel->musicSlider->SetValue(0.4f);
    panel->effectsSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(sound->musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(sound->effectsVolume, 0.6f);

    panel->toggleButton->SetIsOn(false);
    EXPECT_FALSE(sound->soundOn);
    for (const Ref<Image>& image : panel->uiSliders) EXPECT_EQ(image->sprite(), panel->sliderInactiveSprite);
    panel->toggleButton->SetIsOn(true);
    EXPECT_TRUE(sound->soundOn);
    for (const Ref<Image>& image : panel->uiSliders) EXPECT_EQ(image->sprite(), panel->sliderActiveSprite);
}

struct StepCase {
    float value;
    bool plus;
    float expected;
    bool stored;  // the change reached the handler
};

class SettingsSliderSteps : public SettingsPanelTest, public ::testing::WithParamInterface<StepCase> {};

// The start value is placed silently and the volume is then set to -1, a value outside the
// slider's range. Whatever the volume holds afterwards therefore comes from the step alone.
TEST_P(SettingsSliderSteps, MoveByATenthWithinTheRange) {
    const StepCase& c = GetParam();
    hub->ShowSettings();
    Slider& music = SliderOf("Music");
    // The table's expected values hold only for a range of 0 to 1, so another range stops the test
    // here.
    ASSERT_FLOAT_EQ(music.minValue(), 0.0f);
    ASSERT_FLOAT_EQ(music.maxValue(), 1.0f);
    music.SetValueWithoutNotify(c.value);
    sound->musicVolume = -1.0f;  // marks that no change was passed on
    if (c.plus) {
        StepsOf("Music").IncreaseSliderValue();
    } else {
        StepsOf("Music").DecreasSliderValue();
    }
    // Steps of a tenth are not exact in floating point, hence the tolerance. The untouched -1
    // below can be compared exactly.
    EXPECT_NEAR(music.value(), c.expected, 1e-6f);
    if (c.stored) {
        EXPECT_NEAR(sound->musicVolume, c.expected, 1e-6f);
    } else {
        EXPECT_EQ(sound->musicVolume, -1.0f);
    }
}

// A step past an end is cut to it and still passed on: 0.95 + 0.1 = 1.05 becomes 1.0, and 0.05 -
// 0.1 = -0.05 becomes 0. A step from the end itself changes nothing, so the handler is not called.
INSTANTIATE_TEST_SUITE_P(Table, SettingsSliderSteps,
                         ::testing::Values(StepCase{0.95f, true, 1.0f, true}, StepCase{1.0f, true, 1.0f, false},
                                           StepCase{0.5f, true, 0.6f, true}, StepCase{0.5f, false, 0.4f, true},
                                           StepCase{0.05f, false, 0.0f, true}, StepCase{0.0f, false, 0.0f, false}));

}  // namespace
}  // namespace sky::test
