/*
 * Keeps named integers in a list searched front to back; setting an existing name overwrites its
 * value in place, so names stay unique and the first match decides.
 */
#include "engine/ui/UIMaterial.h"

namespace sky {

void UIMaterial::SetInt(std::string_view name, int value) {
    for (auto& [n, v] : ints_)
        if (n == name) {
            v = value;
            return;
        }
    ints_.emplace_back(std::string(name), value);
}

int UIMaterial::GetInt(std::string_view name, int fallback) const {
    for (const auto& [n, v] : ints_)
        if (n == name) return v;
    return fallback;
}

bool UIMaterial::HasProperty(std::string_view name) const {
    for (const auto& [n, v] : ints_)
        if (n == name) return true;
    return false;
}

}  // namespace sky
