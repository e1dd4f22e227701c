#pragma once
// Marker of a service component that the services registry collects and
// offers for injection. Service interfaces extend it.

namespace sky {

class IBean {
public:
    virtual ~IBean() = default;
};

}  // namespace sky
