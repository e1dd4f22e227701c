#pragma once
// Raised by the platform bridge: unknown class, field or method, or a value
// of the wrong kind.
#include <stdexcept>
#include <string>

namespace sky {

class NativeBridgeError : public std::runtime_error {
public:
    explicit NativeBridgeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sky
