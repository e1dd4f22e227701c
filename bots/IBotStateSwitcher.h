#pragma once
// What a bot's behaviour states hold of their bot: the switch to another
// state (by type; the bot applies its refusal rules) and its animation
// driver. The typed switch is a template over one virtual switch that takes
// a test for the state's type.
#include "engine/core/Ref.h"

namespace sky {

class BaseState;
class BotAnimatorController;

class IBotStateSwitcher {
public:
    virtual ~IBotStateSwitcher() = default;

    template <class T>
    void SwitchState() {
        SwitchState(&IsA<T>);
    }
    // The first state of the bot's list that passes `isType` becomes current.
    virtual void SwitchState(bool (*isType)(const BaseState& state)) = 0;
    virtual Ref<BotAnimatorController> GetAnimatorController() const = 0;

    template <class T>
    static bool IsA(const BaseState& state) {
        return dynamic_cast<const T*>(&state) != nullptr;
    }
};

}  // namespace sky
