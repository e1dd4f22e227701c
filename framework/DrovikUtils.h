#pragma once
// The game's static utility class: container extensions, the in-front test,
// number tests, geometry, texts, object tests, bit conversions and leaving
// the game. Stateless; every operation takes its main argument first.
//
// Container operations work on anything with the standard container
// interface (vector, deque, set, unordered_set, map, unordered_map...).
// An argument that may be missing is passed as a pointer (or as an empty
// callable); a missing one raises ArgumentNullError with the operation's
// fixed text before anything is read or changed.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/SeededRandom.h"
#include "engine/math/Vector3.h"
#include "framework/ArgumentNullError.h"
#include "framework/EmptyValue.h"
#include "framework/IntPair.h"
#include "framework/Sphere.h"

namespace sky {

class Object;
class Transform;

namespace detail {
template <class C>
concept DictionaryLike = requires { typename C::key_type; typename C::mapped_type; };
template <class C>
concept SetLike = requires { typename C::key_type; } && !DictionaryLike<C>;
template <class C>
concept ListLike = requires(C c, typename C::value_type v) { c.push_back(v); };
template <class C>
concept Indexable = requires(const C c, std::size_t i) { c[i]; c.size(); } && !DictionaryLike<C>;

// A callable that can be missing (std::function, function pointer) is tested;
// lambdas are always present.
template <class F>
bool IsMissingCallable(const F& f) {
    if constexpr (requires { f == nullptr; }) return f == nullptr;
    else return false;
}
}  // namespace detail

class DrovikUtils final {
public:
    DrovikUtils() = delete;

    // ---- Containers ------------------------------------------------------

    // Calls action(element) or action(element, index) for each element in order.
    template <class Seq, class F>
    static Seq& ForEach(Seq& source, F action) {
        if (detail::IsMissingCallable(action)) throw ArgumentNullError("action");
        using Elem = decltype(*std::begin(source));
        if constexpr (std::is_invocable_v<F&, Elem, int>) {
            int index = 0;
            for (auto&& e : source) action(e, index++);
        } else {
            for (auto&& e : source) action(e);
        }
        return source;
    }
    // An array of untyped elements, each converted to T (std::bad_any_cast on a mismatch).
    template <class T, class F>
    static const std::vector<std::any>& ForEach(const std::vector<std::any>& source, F action) {
        if (detail::IsMissingCallable(action)) throw ArgumentNullError("action");
        for (const auto& e : source) action(std::any_cast<T>(e));
        return source;
    }

    // List: appends every element, duplicates included. Set: adds each element
    // it lacks. Dictionary: adds each entry whose key it lacks.
    template <class Target, class Seq>
    static void AddAll(Target& source, const Seq* collection) {
        if constexpr (detail::DictionaryLike<Target>) {
            if (!collection) throw ArgumentNullError("Collection is null");
            for (const auto& [k, v] : *collection)
                if (source.find(k) == source.end()) source.emplace(k, v);
        } else if constexpr (detail::SetLike<Target>) {
            if (!collection) throw ArgumentNullError("Collection is null");
            for (const auto& e : *collection) source.insert(e);
        } else {
            if (!collection) throw ArgumentNullError("Enumerable is null");
            for (const auto& e : *collection) source.push_back(e);
        }
    }

    // Set: removes every element of `collection`.
    template <class Set, class Seq>
        requires detail::SetLike<Set>
    static void RemoveAll(Set& source, const Seq* collection) {
        if (!collection) throw ArgumentNullError("Collection is null");
        for (const auto& e : *collection) source.erase(e);
    }
    // Dictionary: removes every entry for which predicate(key, value) is true.
    // The dictionary is not changed while it is walked; the key list is made
    // only at the first match.
    template <class Dict, class P>
        requires detail::DictionaryLike<Dict> && std::is_invocable_r_v<bool, P&, const typename Dict::key_type&,
                                                                         const typename Dict::mapped_type&>
    static void RemoveAll(Dict& source, P predicate) {
        if (detail::IsMissingCallable(predicate)) throw ArgumentNullError("Predicate is null");
        std::optional<std::vector<typename Dict::key_type>> doomed;
        for (const auto& [k, v] : source)
            if (predicate(k, v)) {
                if (!doomed) doomed.emplace();
                doomed->push_back(k);
            }
        if (doomed)
            for (const auto& k : *doomed) source.erase(k);
    }

    // The stored value, or the value type's default when the key is absent.
    template <class Dict>
        requires detail::DictionaryLike<Dict>
    static typename Dict::mapped_type Get(const Dict& source, const typename Dict::key_type& key) {
        auto it = source.find(key);
        return it == source.end() ? typename Dict::mapped_type{} : it->second;
    }

    // Adds, replaces, or (for an empty value) removes; empty values never enter.
    template <class Dict>
        requires detail::DictionaryLike<Dict>
    static Dict& Set(Dict& source, const typename Dict::key_type& key, const typename Dict::mapped_type& value) {
        auto it = source.find(key);
        const bool empty = detail::IsEmptyValue(value);
        if (it != source.end()) {
            if (empty) source.erase(it);
            else it->second = value;
        } else if (!empty) {
            source.emplace(key, value);
        }
        return source;
    }
    // Adds `element` when the collection does not hold it.
    template <class Coll>
        requires(!detail::DictionaryLike<Coll>)
    static Coll& Set(Coll& source, const typename Coll::value_type& element) {
        if constexpr (detail::SetLike<Coll>) {
            source.insert(element);
        } else {
            if (std::find(source.begin(), source.end(), element) == source.end()) source.push_back(element);
        }
        return source;
    }

    template <class Coll>
    static bool IsEmpty(const Coll& source) { return source.size() == 0; }

    // False for a missing source.
    template <class Coll>
    static bool IsAny(const Coll* source) { return source && std::size(*source) > 0; }

    // False for a missing or empty list; otherwise whether `value` is absent.
    template <class List>
    static bool NotContains(const List* source, const typename List::value_type& value) {
        if (!source || source->empty()) return false;
        return std::find(source->begin(), source->end(), value) == source->end();
    }

    template <class T>
    static std::vector<T> GetListWithDefaultValues(const T& defVal, int listLength) {
        std::vector<T> out;
        if (listLength <= 0) return out;
        out.reserve(static_cast<std::size_t>(listLength));
        for (int i = 0; i < listLength; ++i) out.push_back(defVal);
        return out;
    }

    template <class Dict, class T>
    static void AddEntity(Dict& dictionary, int key, const T& entity) {
        dictionary[key].push_back(entity);
    }

    // Whether any element is empty (stops at the first).
    template <class Array>
    static bool ArrayHaveMissings(const Array& array) {
        for (const auto& e : array)
            if (detail::IsEmptyValue(e)) return true;
        return false;
    }

    // The first element that is not empty, or an empty one.
    template <class T>
    static T FirstNotNull(std::initializer_list<T> vals) {
        for (const auto& v : vals)
            if (!detail::IsEmptyValue(v)) return v;
        return T{};
    }

    template <class Seq, class F>
    static auto ConvertCollection(const Seq& source, F action) {
        if (detail::IsMissingCallable(action)) throw ArgumentNullError("action");
        using R = std::decay_t<std::invoke_result_t<F&, decltype(*std::begin(source))>>;
        std::vector<R> out;
        for (const auto& e : source) out.push_back(action(e));
        return out;
    }

    // One element with equal chance (engine generator, whole number in
    // [0, count)), or the default value for an empty sequence.
    template <class Seq>
    static auto Random(const Seq* enumerable) {
        if (!enumerable) throw ArgumentNullError("enumerable");
        using T = std::decay_t<decltype(*std::begin(*enumerable))>;
        if constexpr (detail::Indexable<Seq>) {
            const int count = static_cast<int>(enumerable->size());
            if (count == 0) return T{};
            return T((*enumerable)[static_cast<std::size_t>(sky::Random::Range(0, count))]);
        } else {
            std::vector<T> copy(std::begin(*enumerable), std::end(*enumerable));
            if (copy.empty()) return T{};
            return copy[static_cast<std::size_t>(sky::Random::Range(0, static_cast<int>(copy.size())))];
        }
    }

    // Whether the target lies in the reference's forward cone (dot > 0.6).
    static bool InFrontOfPlayer(const Transform& hittable, const Transform& playerTransform);

    // ---- Numbers ---------------------------------------------------------

    static int Range(SeededRandom& arg, int from, int to);
    static float Range(SeededRandom& arg, float from, float to);
    static bool IsInRange(float arg, float from, float to) { return from <= arg && arg <= to; }
    static bool IsIn01Range(float arg) { return IsInRange(arg, 0.0f, 1.0f); }
    static bool IsFinite(float f);
    static bool IsApproximatelyEqual(float value0, float value1);

    // ---- Geometry --------------------------------------------------------

    static float HorizontalDistance(const Vector3& v1, const Vector3& v2);
    static Vector3 ProjectPointLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
    static float DistancePointLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
    static Quaternion LookRotation(const Vector3& direction);
    static Quaternion LookRotation(const Vector3& direction, const Vector3& upwards);
    static bool IsIntersect(const Sphere& sphere0, const Sphere& sphere1);
    static Vector3 RandomPointOnCircleEdge(float radius);
    static IntPair Xor(const IntPair& v) { return {v.x ^ 1, v.y ^ 1}; }
    static std::vector<Vector3> GenerateBezierLine(const std::vector<Vector3>& points, int smoothPointsCount,
                                                   float deflection);

    // ---- Texts -----------------------------------------------------------

    static std::string FormatNumber(int num);
    static std::string GetTail(std::string_view value, int length);
    static bool IsHasContent(const std::string* value) { return value && !value->empty(); }
    static bool IsHasContent(std::string_view value) { return !value.empty(); }
    // std::invalid_argument for an odd number of digits or a non-hex character.
    static std::vector<std::uint8_t> HexStringToByteArray(std::string_view hex);
    static bool IsIPv4(std::string_view s, std::string& address);

    // ---- Objects and platform --------------------------------------------

    // A member-wise copy sharing what the object references; the object itself
    // when it is empty or cannot be copied (not copyable, or of a derived class).
    template <class T>
    static std::shared_ptr<T> ShallowClone(const std::shared_ptr<T>& obj) {
        if (!obj) return obj;
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (std::is_polymorphic_v<T>)
                if (typeid(*obj) != typeid(T)) return obj;
            return std::make_shared<T>(*obj);
        } else {
            return obj;
        }
    }

    // Depth first, children in order; the start itself is never tested.
    static Transform* RecursiveFind(const Transform& transform, std::string_view name);

    // Engine objects: whether the engine still holds them. Other objects: present.
    template <class T>
    static bool IsBeanAlive(const Ref<T>& bean) { return bean.IsAlive(); }
    template <class T>
    static bool IsBeanAlive(const std::shared_ptr<T>& bean) { return static_cast<bool>(bean); }
    template <class T>
    static bool IsObjectNotAlive(const Ref<T>& target) { return !IsBeanAlive(target); }
    template <class T>
    static bool IsObjectNotAlive(const std::shared_ptr<T>& target) { return !IsBeanAlive(target); }

    // Leaves the game as the platform's system version calls for: below 26 the
    // engine quits; from 26 on the current activity moves to the background.
    // Platform bridge errors pass to the caller.
    static void ApplicationQuit();

    // ---- Bit conversions -------------------------------------------------

    // The same 32 bits read as another type. Stateless, so safe on any thread.
    struct BitwiseConvert {
        static float ToFloat(std::uint32_t value);
        static std::uint32_t ToUint(float value);
        static std::uint32_t ToUint(std::int32_t value);
        static std::int32_t ToInt(std::uint32_t value);
    };
    static float BitwiseToFloat(std::uint32_t value) { return BitwiseConvert::ToFloat(value); }
    static std::uint32_t BitwiseToUint(float value) { return BitwiseConvert::ToUint(value); }
    static std::uint32_t BitwiseToUint(std::int32_t value) { return BitwiseConvert::ToUint(value); }
    static std::int32_t BitwiseToInt(std::uint32_t value) { return BitwiseConvert::ToInt(value); }
};

}  // namespace sky
