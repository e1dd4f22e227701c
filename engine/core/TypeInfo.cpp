/*
 * Answers name, key and ancestry questions about a class by following base pointers upward. An
 * entry in a derived class hides a same-named one above it, and a base that is not linked yet ends
 * the walk there.
 */
#include "engine/core/TypeInfo.h"

namespace sky {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const MethodKey& k) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.key == k) return &m;
    return nullptr;
}

// Compared by address, so a class counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

}  // namespace sky
