#pragma once
// A set of layers as bits (bit n = layer n). Converts to and from int, so a
// mask field can be passed wherever a query takes a layer mask.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace sky {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // Unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string> names);
    template <class... Names>
        requires(sizeof...(Names) > 0 && (std::is_convertible_v<const Names&, std::string_view> && ...))
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
};

// Scenes author a mask as a number or as an array of layer names.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(LayerMask& out, const Json& v, LoadContext& ctx);
    static Json Write(const LayerMask& v, SaveContext& ctx);
};

}  // namespace sky
