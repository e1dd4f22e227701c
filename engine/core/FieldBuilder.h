#pragma once
// Load-time checks declared next to a field in a type table. TypeBuilder's
// Field returns a FieldBuilder, so the rules follow the field:
//   t.Field("shootDelay", &Gun::shootDelay).NonNegative();
//   t.Field("speed", &Gun::speed).Positive().AtMost(50.0f);
//   t.Field("bullet", &Gun::bullet).NotEmpty();
//   t.Field("tag", &Gun::tag).Check([](const std::string& s) { return s.size() <= 16; },
//                                   "must be at most 16 characters long");
// Every loader runs the checks on the loaded value (authored or the class
// default) after the file's references are resolved; a refusal fails the
// load at the field's JSON path:
//   assets/prefabs/Gun.json: $.components[1].fields.shootDelay: must be at least 0
// Rules across fields go in TypeBuilder::Check.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/TypeInfo.h"

namespace sky {

namespace detail {

// Runs the checks of the records a field value holds: a described struct, and
// the entries of lists of them (nested to any depth).
template <class U>
struct RecordChecks {
    static constexpr bool kHasRecords = false;
};

template <DescribedStruct U>
struct RecordChecks<U> {
    static constexpr bool kHasRecords = true;
    static bool Run(const U& v, LoadContext& ctx) { return CheckStructFields(StructType<U>(), &v, ctx); }
};

// A field type may carry its own rule, run wherever a value of it is loaded
// (a field, a list entry, a record's field): a `Refusal CheckLoaded() const`
// member (PrefabTemplate<T>: the prefab's root carries a T).
template <class U>
concept SelfCheckedValue = requires(const U& u) {
    { u.CheckLoaded() } -> std::same_as<Refusal>;
};

template <SelfCheckedValue U>
    requires(!DescribedStruct<U>)
struct RecordChecks<U> {
    static constexpr bool kHasRecords = true;
    static bool Run(const U& v, LoadContext& ctx) {
        const Refusal r = v.CheckLoaded();
        if (!r) return true;
        if (r.field.empty()) return ctx.Error(r.message);
        auto scope = ctx.PushRelative(r.field);
        return ctx.Error(r.message);
    }
};

template <class List>
struct ListRecordChecks {
    using Item = typename List::value_type;
    static constexpr bool kHasRecords = RecordChecks<Item>::kHasRecords;
    static bool Run(const List& list, LoadContext& ctx) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto scope = ctx.Push(i);
            if (!RecordChecks<Item>::Run(list[i], ctx)) return false;
        }
        return true;
    }
};
template <class U>
struct RecordChecks<std::vector<U>> : ListRecordChecks<std::vector<U>> {};
template <class U>
struct RecordChecks<std::deque<U>> : ListRecordChecks<std::deque<U>> {};

template <class U>
concept OrderedValue = std::is_arithmetic_v<U> && !std::is_same_v<U, bool>;

template <OrderedValue U>
std::string BoundText(U bound) {
    if constexpr (std::is_floating_point_v<U>)
        return fmt::format("{}", bound);
    else if constexpr (std::is_signed_v<U>)
        return std::to_string(static_cast<long long>(bound));
    else
        return std::to_string(static_cast<unsigned long long>(bound));
}

inline bool FiniteValue(float v) { return std::isfinite(v); }
inline bool FiniteValue(double v) { return std::isfinite(v); }
inline bool FiniteValue(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool FiniteValue(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool FiniteValue(const Vector4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
inline bool FiniteValue(const Quaternion& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
inline bool FiniteValue(const Color& v) {
    return std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) && std::isfinite(v.a);
}

// Lists and strings are empty when they have no items; references and
// handles when they lead nowhere.
template <class U>
concept EmptiableValue = !std::is_arithmetic_v<U> &&
                         (requires(const U& u) { { u.empty() } -> std::convertible_to<bool>; } ||
                          std::is_constructible_v<bool, const U&>);

template <EmptiableValue U>
bool HasContent(const U& v) {
    if constexpr (requires { v.empty(); })
        return !v.empty();
    else
        return static_cast<bool>(v);
}

}  // namespace detail

template <class T, class U>
class FieldBuilder {
public:
    FieldBuilder(TypeInfo& info, std::size_t index, U T::*member) : info_(info), index_(index), member_(member) {}

    // A custom rule: the value is refused with `message` ("must ...") when
    // `accepts(value)` is false.
    template <class Pred>
        requires std::predicate<const Pred&, const U&>
    FieldBuilder& Check(Pred accepts, std::string message) {
        info_.fields[index_].checks.push_back(
            [member = member_, accepts = std::move(accepts), message = std::move(message)](const void* self) {
                return accepts(static_cast<const T*>(self)->*member) ? Refusal{} : Refusal{{}, message};
            });
        return *this;
    }

    FieldBuilder& GreaterThan(U bound)
        requires detail::OrderedValue<U>
    {
        // Written so that NaN fails every bound.
        return Check([bound](const U& v) { return v > bound; }, "must be greater than " + detail::BoundText(bound));
    }
    FieldBuilder& AtLeast(U bound)
        requires detail::OrderedValue<U>
    {
        return Check([bound](const U& v) { return v >= bound; }, "must be at least " + detail::BoundText(bound));
    }
    FieldBuilder& AtMost(U bound)
        requires detail::OrderedValue<U>
    {
        return Check([bound](const U& v) { return v <= bound; }, "must be at most " + detail::BoundText(bound));
    }
    FieldBuilder& Positive()
        requires detail::OrderedValue<U>
    {
        return GreaterThan(U{});
    }
    FieldBuilder& NonNegative()
        requires detail::OrderedValue<U>
    {
        return AtLeast(U{});
    }
    // Floating-point numbers and the float math types (every component).
    FieldBuilder& Finite()
        requires requires(const U& u) { detail::FiniteValue(u); }
    {
        return Check([](const U& v) { return detail::FiniteValue(v); }, "must be a finite number");
    }
    // A reference that leads somewhere, a list or string with something in it.
    FieldBuilder& NotEmpty()
        requires detail::EmptiableValue<U>
    {
        return Check([](const U& v) { return detail::HasContent(v); }, "must not be empty");
    }

private:
    TypeInfo& info_;
    std::size_t index_;
    U T::*member_;
};

}  // namespace sky
