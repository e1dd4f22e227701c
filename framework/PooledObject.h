#pragma once
// A plain pooled component that stores its pool name.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class PooledObject : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<PooledObject>& t) { t.Base<MonoBehaviour>(); }

    std::string GetName() const override { return poolName; }
    void SetName(const std::string& name) override { poolName = name; }

protected:
    std::string poolName;
};

}  // namespace sky
