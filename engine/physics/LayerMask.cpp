/*
 * Turns layer names into bit masks and back through the global PhysicsLayers table, and loads and
 * saves masks as JSON. GetMask skips names it can't find, while loading reports them as errors.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsLayers.h"

namespace sky {

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        const int layer = PhysicsLayers::Global().Find(n);
        // An unknown name gives a negative layer, which must not be used as a shift count. Layers
        // 0 and 3 give 1 | 8 = 9.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::GetMask(std::span<const std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        const int layer = PhysicsLayers::Global().Find(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Global().Find(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Global().Name(layer); }

bool FieldCodec<LayerMask>::Read(LayerMask& out, const Json& v, LoadContext& ctx) {
    if (v.is_number_integer()) {
        out.value = static_cast<int>(v.get<long long>());
        return true;
    }
    if (v.is_array()) {
        int mask = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.Push(i);
            if (!v[i].is_string()) return ctx.Error("expected a layer name");
            const int layer = LayerMask::NameToLayer(v[i].get<std::string>());
            if (layer < 0) return ctx.Error("unknown layer \"" + v[i].get<std::string>() + "\"");
            mask |= 1 << layer;
        }
        // Set only once each name has resolved, so a failed read leaves `out` as it was; an empty
        // array gives 0.
        out.value = mask;
        return true;
    }
    return ctx.Error("expected a layer mask (a number or an array of layer names)");
}

Json FieldCodec<LayerMask>::Write(const LayerMask& v, SaveContext&) { return v.value; }

}  // namespace sky
