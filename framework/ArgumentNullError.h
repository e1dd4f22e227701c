#pragma once
// The utility library's error for a missing argument. what() and
// paramName() both carry the fixed text that names the argument
// ("action", "Collection is null", ...).
#include <stdexcept>
#include <string>

namespace sky {

class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName) : std::invalid_argument(paramName), param_(paramName) {}
    const std::string& paramName() const { return param_; }

private:
    std::string param_;
};

}  // namespace sky
