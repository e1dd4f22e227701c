#pragma once
// A registered level entity: something a quest pointer can aim at, or that
// the hero's stealth can reveal. Operations in slot order.
#include <string>

namespace sky {

class Transform;

class IEntity {
public:
    virtual ~IEntity() = default;
    // Entities that are always visible ignore it.
    virtual void SetVisibleForPlayer(bool visible) = 0;
    virtual bool IsVisibleForPlayer() const = 0;
    // Where the entity is: distances are measured to it.
    virtual Transform* GetTransform() const = 0;
    // Where a pointer should aim.
    virtual Transform* GetPointerAnchor() const = 0;
    // The name that name queries match.
    virtual std::string GetEntityName() const = 0;
};

}  // namespace sky
