#pragma once
// Readable, namespace-qualified C++ type names for diagnostics.
#include <string>
#include <typeinfo>

namespace sky {

std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace sky
