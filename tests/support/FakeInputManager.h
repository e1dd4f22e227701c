#pragma once
// An input hub for tests: keeps the subscriptions per channel and sends a
// raised value to each live one, without the real hub's clamp and change
// filter (tests say exactly what arrives); records subscriptions and
// unsubscriptions. No module.
#include <map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IInputManager.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeInputManager : public MonoBehaviour, public virtual IInputManager {
public:
    static void Describe(TypeBuilder<FakeInputManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    std::map<InputType, std::vector<InputAction>> subscribers;

    void SubscribeToInputEvent(InputType type, const InputAction& action, bool callWithLastInput) override {
        log.Add("SubscribeToInputEvent", type, callWithLastInput);
        subscribers[type].push_back(action);
    }
    void UnsubscribeFromInputEvent(InputType type, const InputAction& action) override {
        log.Add("UnsubscribeFromInputEvent", type);
        std::erase(subscribers[type], action);
    }
    // Calls every live subscriber of the channel; the number called.
    int Send(InputType type, float value) {
        int called = 0;
        for (const InputAction& a : std::vector<InputAction>(subscribers[type])) called += a(value) ? 1 : 0;
        return called;
    }
    void RaiseInputEvent(InputType type, float value) override { Send(type, value); }
    void RaiseLogicalInputEvent(InputType type, bool value) override { Send(type, value ? 1.0f : 0.0f); }
    void SetInputMod(InputMod mod) override { mod_ = mod; }
    IInputModule* GetInputModule() const override { return nullptr; }
    InputMod GetInputMod() const override { return mod_; }
    using IInputManager::SubscribeToInputEvent;
    using IInputManager::UnsubscribeFromInputEvent;

private:
    InputMod mod_ = InputMod::None;
};

}  // namespace sky::test
