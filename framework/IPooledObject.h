#pragma once
// Contract of a pooled component: it carries the name of the pool it
// belongs to, which the pool sets each time it hands the object out.
#include <string>

namespace sky {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
};

}  // namespace sky
