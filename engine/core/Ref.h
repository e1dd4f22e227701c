#pragma once
// Ref<T>: a generation-checked handle to an Object (or to an interface that an
// Object implements). A destroyed target reads as empty; a Ref never dangles.
#include <compare>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/ObjectTable.h"

namespace sky {

class Object;

namespace detail {
// Object of an arbitrary pointer: a static cast for Object types, a cross
// cast for interfaces.
template <class T>
Object* AsObject(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> of a non-Object type needs a polymorphic interface");
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    }
}
std::uint32_t SlotOf(const Object* o);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }

    template <class U>
        requires std::is_convertible_v<U*, T*> && (!std::is_same_v<U, T>)
    Ref(const Ref<U>& other) {
        if (U* u = other.Get()) {
            ptr_ = static_cast<T*>(u);
            slot_ = other.Slot();
            generation_ = other.GenerationValue();
        }
    }

    T* Get() const { return ObjectTable::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return ObjectTable::IsAlive(slot_, generation_); }
    bool IsAlive() const { return ObjectTable::IsAlive(slot_, generation_); }

    void Reset(T* p = nullptr) {
        Object* o = detail::AsObject(p);
        if (!o) {
            *this = Ref();
            return;
        }
        ptr_ = p;
        slot_ = detail::SlotOf(o);
        generation_ = ObjectTable::Generation(slot_);
    }

    // Checked down or cross cast; empty when the target is gone or of another type.
    template <class U>
    Ref<U> As() const {
        T* p = Get();
        if (!p) return Ref<U>();
        if constexpr (std::is_base_of_v<U, T>) {
            return Ref<U>(static_cast<U*>(p));
        } else {
            return Ref<U>(dynamic_cast<U*>(p));
        }
    }

    // Identity of the target, also after it died (for keyed sets).
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t GenerationValue() const { return generation_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return slot_ == o.Slot() && generation_ == o.GenerationValue();
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = ObjectTable::kNullSlot;
    std::uint32_t generation_ = 0;
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace sky

template <class T>
struct std::hash<sky::Ref<T>> {
    std::size_t operator()(const sky::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(r.Slot()) << 32) | r.GenerationValue());
    }
};
