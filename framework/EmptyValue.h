#pragma once
// What "empty" means for the utility library's generic operations: a missing
// object (an empty or dead Ref, a null pointer or smart pointer, an empty
// optional). Plain values (numbers, flags, enumerations, vectors) are never empty.
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/Ref.h"

namespace sky::detail {

template <class T>
struct EmptyTest {
    static constexpr bool IsEmpty(const T&) { return false; }
};
template <class T>
struct EmptyTest<Ref<T>> {
    static bool IsEmpty(const Ref<T>& r) { return !r; }
};
template <class T>
struct EmptyTest<T*> {
    static constexpr bool IsEmpty(T* p) { return p == nullptr; }
};
template <class T>
struct EmptyTest<std::shared_ptr<T>> {
    static bool IsEmpty(const std::shared_ptr<T>& p) { return !p; }
};
template <class T, class D>
struct EmptyTest<std::unique_ptr<T, D>> {
    static bool IsEmpty(const std::unique_ptr<T, D>& p) { return !p; }
};
template <class T>
struct EmptyTest<std::optional<T>> {
    static bool IsEmpty(const std::optional<T>& o) { return !o.has_value(); }
};

template <class T>
bool IsEmptyValue(const T& v) {
    return EmptyTest<std::remove_cvref_t<T>>::IsEmpty(v);
}

}  // namespace sky::detail
