#pragma once
// Helpers shared by the input hub and on-screen control tests: a component
// that records the values a channel sends, and a world with the framework
// types registered and a fresh services registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/InputManager.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/SystemsManager.h"

namespace sky::test {

class ChannelLog : public MonoBehaviour {
public:
    std::vector<float> values;
    void On(float v) { values.push_back(v); }
    // The values received since the last call.
    std::vector<float> Take() {
        std::vector<float> out;
        out.swap(values);
        return out;
    }
};

class InputWorld : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::Global();
        RegisterFrameworkTypes(r);
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        RegisterFrameworkIoTypes(r);
        SystemsManager::ResetRegistry();
        Application::SetMobilePlatformForTesting(false);
        Screen::SetSize(1920, 1080);
        world.SetFrameDelta(1.0f / 60.0f);
        // The shipped axes, as the desktop module reads them in the game.
        world.System<InputSystem>().LoadAxesFile(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/input/axes.json");
    }
    void TearDown() override {
        SystemsManager::ResetRegistry();
        Application::SetMobilePlatformForTesting(false);
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    InputManager& AddHub() {
        hub = &GameObject::Create("Input").AddComponent<InputManager>();
        return *hub;
    }
    // The registry's start-up pass: beans collected, queue served.
    void StartRegistry() { GameObject::Create("Systems").AddComponent<SystemsManager>(); }

    ChannelLog& Listen(InputType type) {
        ChannelLog& log = GameObject::Create("Log " + std::string(EnumName(type))).AddComponent<ChannelLog>();
        hub->SubscribeToInputEvent(type, &log, &ChannelLog::On);
        return log;
    }
    float Last(InputType type) const { return hub->FindChannel(type)->GetLastValue(); }

    World world;
    InputManager* hub = nullptr;
};

using Values = std::vector<float>;

}  // namespace sky::test
