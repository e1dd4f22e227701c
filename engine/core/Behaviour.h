#pragma once
#include "engine/core/Component.h"

namespace sky {

// A component that can be switched on and off (`enabled`).
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool enabledSelf() const override { return enabled_; }

private:
    friend class GameObject;
    bool enabled_ = true;
};

}  // namespace sky
