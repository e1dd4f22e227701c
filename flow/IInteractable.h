#pragma once
// Something the player collects or uses through the interact control
// rather than by touch. Operations in slot order.
#include <memory>

namespace sky {

class Sprite;

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual std::shared_ptr<Sprite> GetInteractIcon() const = 0;
    virtual void Interact() = 0;
};

}  // namespace sky
