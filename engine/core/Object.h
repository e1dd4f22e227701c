#pragma once
// Base of every scene object, component and asset: a name and an instance id
// that is never reused. Lifetime follows the ownership tree (see docs/engine.md).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace sky {

class TypeInfo;
using InstanceId = std::int64_t;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    InstanceId GetInstanceID() const { return id_; }
    std::uint32_t slot() const { return slot_; }

    // The reflection table of this object's class (null when not registered).
    const TypeInfo* GetType() const;

private:
    std::string name_;
    InstanceId id_;
    std::uint32_t slot_;
};

}  // namespace sky
