#pragma once
// A map whose stored form is a list of key-value entries. After the entries
// are loaded they become the lookup; before they are written, repeated keys
// are reported. A repeated key in loaded data fails the load at that entry
// (a class check: "file: $.path[3].key: repeats the key Ability1 of [0]");
// rebuilt by code (OnAfterDeserialize), it logs an error and leaves the
// lookup empty. The lookup is read by the owners; changing it never changes
// the entries. Its iteration order is the key order.
//
// Loaded entries are read in place and the lookup is built on its first
// read, so values that are references to objects of the same file (which
// resolve after the file is built) reach the lookup resolved.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeBuilder.h"
#include "engine/log/Log.h"
#include "framework/TypeNames.h"

namespace sky {

namespace detail {
template <class K>
std::string KeyText(const K& key) {
    if constexpr (DescribedEnum<K>) return EnumToString(key);
    else if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<long long>(EnumValue(key)));
    else if constexpr (std::is_convertible_v<const K&, std::string>) return std::string(key);
    else if constexpr (fmt::is_formattable<K>::value) return fmt::format("{}", key);
    else return "?";
}
}  // namespace detail

template <class TKey, class TValue>
class SerializableDictionary {
public:
    struct KeyValueEntry {
        TKey key{};
        TValue value{};
    };

    // The stored form, in authored order.
    std::vector<KeyValueEntry> entries;

    const std::map<TKey, TValue>& dictionary() const {
        if (stale_) Rebuild();
        return dictionary_;
    }

    // Rebuilds the lookup from the entries.
    void OnAfterDeserialize() {
        if (const auto repeat = FirstRepeat())
            Log::Error("An item with the same key has already been added. Key: {} ({})",
                       detail::KeyText(entries[repeat->second].key), FullTypeName(typeid(*this)));
        Rebuild();
    }

    // The load-time class check: a repeated key refuses the loaded entries.
    // (Not a Describe: the dictionary keeps its own stored form and codec.)
    static void DescribeChecks(TypeBuilder<SerializableDictionary>& t) {
        t.Check([](const SerializableDictionary& d) {
            const auto repeat = d.FirstRepeat();
            if (!repeat) return Refusal{};
            return Refusal{fmt::format("[{}].key", repeat->second),
                           fmt::format("repeats the key {} of [{}]", detail::KeyText(d.entries[repeat->second].key),
                                       repeat->first)};
        });
    }

    // Reports repeated keys with their counts; the entries stay as they are.
    void OnBeforeSerialize() const {
        keys.clear();
        for (const auto& e : entries) keys.push_back(e.key);
        std::vector<std::pair<TKey, int>> groups;  // in order of first occurrence
        for (const auto& k : keys) {
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == k; });
            if (it == groups.end()) groups.emplace_back(k, 1);
            else ++it->second;
        }
        std::string items;
        for (const auto& [k, count] : groups) {
            if (count < 2) continue;
            if (!items.empty()) items += ", ";
            items += fmt::format("{{ Element = {}, Count = {} }}", detail::KeyText(k), count);
        }
        if (!items.empty())
            Log::Error("Warning {} keys has duplicates {}", FullTypeName(typeid(*this)), items);
    }

private:
    template <class, class>
    friend struct FieldCodec;

    // The lookup of the entries; empty when a key repeats.
    void Rebuild() const {
        stale_ = false;
        dictionary_.clear();
        if (FirstRepeat()) return;
        for (const auto& e : entries) dictionary_.emplace(e.key, e.value);
    }

    // The indices of the first entry whose key an earlier one holds, and of that earlier one.
    std::optional<std::pair<std::size_t, std::size_t>> FirstRepeat() const {
        std::map<TKey, std::size_t> seen;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (auto [it, added] = seen.emplace(entries[i].key, i); !added) return std::pair{it->second, i};
        return std::nullopt;
    }

    mutable std::vector<TKey> keys;  // scratch of the repeated-key check
    mutable std::map<TKey, TValue> dictionary_;
    mutable bool stale_ = false;  // loaded entries not in the lookup yet
};

// Stored as [{"key": ..., "value": ...}, ...]; reading ends with the
// rebuild of the lookup (the load's check then refuses a repeated key),
// writing starts with the repeated-key report.
template <class K, class V>
struct FieldCodec<SerializableDictionary<K, V>> {
    static bool Read(SerializableDictionary<K, V>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return ctx.Error("expected an array of {\"key\", \"value\"} entries");
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.Push(i);
            const Json& item = v[i];
            if (!item.is_object() || !item.contains("key") || !item.contains("value"))
                return ctx.Error("expected {\"key\": ..., \"value\": ...}");
        }
        // In place: a value's codec may keep the address it fills later
        // (a reference resolved once the file is built).
        out.entries.clear();
        out.entries.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.Push(i);
            auto& e = out.entries[i];
            {
                auto keyScope = ctx.Push(std::string("key"));
                if (!FieldCodec<K>::Read(e.key, v[i]["key"], ctx)) return false;
            }
            {
                auto valueScope = ctx.Push(std::string("value"));
                if (!FieldCodec<V>::Read(e.value, v[i]["value"], ctx)) return false;
            }
        }
        out.stale_ = true;
        return true;
    }
    static Json Write(const SerializableDictionary<K, V>& d, SaveContext& ctx) {
        d.OnBeforeSerialize();
        Json a = Json::array();
        for (const auto& e : d.entries) {
            Json item = Json::object();
            item["key"] = FieldCodec<K>::Write(e.key, ctx);
            item["value"] = FieldCodec<V>::Write(e.value, ctx);
            a.push_back(std::move(item));
        }
        return a;
    }
};

namespace detail {
// Loaders run the dictionary's class check on every field that holds one.
template <class K, class V>
struct RecordChecks<SerializableDictionary<K, V>> {
    static constexpr bool kHasRecords = true;
    static bool Run(const SerializableDictionary<K, V>& d, LoadContext& ctx) {
        static const TypeInfo checks = [] {
            TypeInfo t;
            t.name = ReadableTypeName(typeid(SerializableDictionary<K, V>));
            TypeBuilder<SerializableDictionary<K, V>> builder(t);
            SerializableDictionary<K, V>::DescribeChecks(builder);
            return t;
        }();
        return CheckStructFields(checks, &d, ctx);
    }
};
}  // namespace detail

}  // namespace sky
