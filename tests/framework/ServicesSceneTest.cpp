// The input, control and sound classes as a scene authors them: fields and
// enumerations by name, references to rectangles, sources and assets, and
// the registry wiring controls to the hub at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/Application.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiTypes.h"
#include "framework/InputButton.h"
#include "framework/InputJoyStick.h"
#include "framework/InputManager.h"
#include "framework/InputTouchPad.h"
#include "framework/PauseManager.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/SoundManager.h"
#include "framework/SystemsManager.h"

namespace sky {
namespace {

// Builds a whole scene from the JSON text below, starts it, and checks that the controls and the
// sound service behave as authored. The text goes through SceneLoader in two stages, first
// building staged objects and then activating them. Input then travels from pointer events on the
// controls to channels on the hub, while sound settings travel from the preferences to the mixer.
// The service registry, the platform flag, the preferences and the asset root live outside the
// world, so the test sets them up first and resets them once the world is gone.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Input", "components": [{"type": "InputManager"}]},
  {"id": 2, "name": "Sound", "components": [
     {"type": "SoundManager", "fields": {
        "soundsHolder": {"asset": "audio/sounds/SoundHolder.json"},
        "audioMixer": {"asset": "audio/Mixer.json"},
        "mainThemePlayer": {"ref": 3}, "gameEffectsPlayer": {"ref": 4}}}],
   "children": [
     {"id": 3, "name": "Theme", "components": [{"type": "AudioSource", "fields": {"loop": true}}]},
     {"id": 4, "name": "Effects", "components": [{"type": "AudioSource"}]}]},
  {"id": 5, "name": "Pause", "components": [{"type": "PauseManager"}]},
  {"id": 10, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"id": 11, "name": "Joystick", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [800, 600]}},
        {"type": "InputJoyStick", "id": 12, "fields": {
           "Sensitivity": 1, "baseRectTransform": {"ref": 13}, "thumbRectTransform": {"ref": 14},
           "horizontal": "HorizontalMove", "verticle": "VerticalMove", "invertY": true}}],
      "children": [
        {"id": 13, "name": "Base", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}]},
        {"id": 14, "name": "Thumb", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}}]}]},
     {"id": 20, "name": "Skill 3", "components": [
        {"type": "RectTransform"},
        {"type": "InputButton", "fields": {"Type": "Ability3", "RaiseOnUp": true}}]},
     {"id": 30, "name": "Look", "components": [
        {"type": "RectTransform"},
        {"type": "InputTouchPad", "fields": {"Sensitivity": 2.5, "HorizontalType": "Horizontal",
           "VecrticalType": 2, "downAndUpInputType": "None", "activeInStandalone": true}}]}]},
  {"id": 90, "name": "Systems", "components": [{"type": "SystemsManager"}]}
]})";

TEST(ServicesScene, ControlsAndServicesLoadAndAreWiredAtStartUp) {
    // The scene names its components by text, so the classes it uses have to be in the type
    // registry before BuildSceneDocument runs.
    TypeRegistry& r = TypeRegistry::Global();
    RegisterFrameworkTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    RegisterFrameworkIoTypes(r);
    // The service registry is static, so leftovers from an earlier test in the same process would
    // otherwise make it look already started.
    SystemsManager::ResetRegistry();
    // Set before activation, because the hub is expected to come up in touch mode further down.
    Application::SetMobilePlatformForTesting(true);
    // An empty in-memory store makes the sound service fall back on its default volumes.
    PlayerPrefs::OpenInMemory();
    const auto previousRoot = AssetDatabase::root();
    // The sound table and mixer paths in the scene are relative to this root.
    AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
    {
        // The world lives in an inner block so that its objects are destroyed before the
        // preferences and assets they use are closed.
        World world;
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(world, Json::parse(kScene), "scenes/Services.json",
                                                       "LoadingScene", staged, error);
        // A failed build gives null and leaves its reason in error.
        ASSERT_NE(scene, nullptr) << error;
        world.SetActiveScene(*scene);
        SceneLoader::Activate(world, staged);
        ASSERT_TRUE(SystemsManager::IsInitialized());

        auto* hub = world.FindObjectOfType<InputManager>();
        auto* joy = world.FindObjectOfType<InputJoyStick>();
        auto* button = world.FindObjectOfType<InputButton>();
        auto* pad = world.FindObjectOfType<InputTouchPad>();
        auto* sound = world.FindObjectOfType<SoundManager>();
        ASSERT_TRUE(hub && joy && button && pad && sound);
        ASSERT_NE(hub->GetInputModule(), nullptr);
        EXPECT_EQ(hub->GetInputModule()->GetMode(), InputMod::Touch);
        // The expected 120 matches the base's width of 200 less the thumb's 80, at a sensitivity
        // of 1.
        EXPECT_FLOAT_EQ(joy->MovementRange(), 120.0f);
        EXPECT_TRUE(joy->invertY);
        EXPECT_EQ(button->Type, InputType::Ability3);
        EXPECT_TRUE(button->RaiseOnUp);
        // The scene writes this field as the number 2 and HorizontalType by name, so both forms of
        // an enumeration are covered.
        EXPECT_EQ(pad->VecrticalType, InputType::Vertical);
        EXPECT_FLOAT_EQ(pad->Sensitivity, 2.5f);
        EXPECT_FALSE(button->IsMuted());

        // Wired to the hub: a press and a joystick drag reach the channels.
        PointerEventData pointer;
        button->OnPointerDown(pointer);
        EXPECT_EQ(hub->FindChannel(InputType::Ability3)->GetLastValue(), 1.0f);
        pointer.position = {400, 300};
        joy->OnPointerDown(pointer);
        pointer.position = {400, 360};
        joy->OnDrag(pointer);
        // The drag from 300 to 360 covers 60 of the range of 120, which is 0.5, and invertY turns
        // it into -0.5.
        EXPECT_FLOAT_EQ(hub->FindChannel(InputType::VerticalMove)->GetLastValue(), -0.5f);

        world.Step();  // the sound service starts
        float db = 0.0f;
        ASSERT_TRUE(sound->audioMixer->GetFloat("EffectVol", db));
        // The default effects volume of 0.5 becomes 20 * log10(0.5), about -6.02 dB.
        EXPECT_NEAR(db, -6.02f, 0.01f);
        sound->PlayMainTheme();
        EXPECT_TRUE(sound->mainThemePlayer->isPlaying());
        // The loop flag comes from the scene's Theme source and has to survive the start of the
        // main theme.
        EXPECT_TRUE(sound->mainThemePlayer->loop());
    }
    SystemsManager::ResetRegistry();
    Application::SetMobilePlatformForTesting(false);
    PlayerPrefs::Close();
    AssetDatabase::UnloadAll();
    AssetDatabase::SetRoot(previousRoot);
}

}  // namespace
}  // namespace sky
