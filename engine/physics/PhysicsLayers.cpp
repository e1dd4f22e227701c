/*
 * Keeps one process-wide table of layer names and a symmetric bit matrix in which bit b of row a
 * says whether layers a and b collide. The table starts with built-in values, and Global() tries
 * the default file once before handing the table out. File loads go through LoadJson, which checks
 * the whole document in local copies and replaces the members only at the end. Lookups then read
 * the table by index or by name.
 */
#include "engine/physics/PhysicsLayers.h"

#include <filesystem>

#include "engine/core/JsonReader.h"
#include "engine/log/Log.h"

namespace sky {
namespace {
// Name() returns a reference, so its out-of-range result needs storage that outlives the call.
const std::string kEmpty;
}

PhysicsLayers& PhysicsLayers::Global() {
    static PhysicsLayers layers;
    layers.EnsureLoaded();
    return layers;
}

PhysicsLayers::PhysicsLayers() { Reset(); }

// Leaves triedDefault_ alone, so a reset table is not replaced by the default file on the next
// Global() call.
void PhysicsLayers::Reset() {
    names_.fill(std::string());
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "IgnoreRaycast";
    names_[4] = "Water";
    names_[5] = "UI";
    matrix_.fill(0xFFFFFFFFu);
    source_ = "built-in";
}

void PhysicsLayers::EnsureLoaded() {
    if (triedDefault_) return;
    // Set before the attempt, so a missing or malformed file is not tried again on each lookup.
    triedDefault_ = true;
    std::error_code ec;
    if (std::filesystem::exists(kDefaultPath, ec)) LoadFile(kDefaultPath);
}

bool PhysicsLayers::LoadFile(const std::string& path) {
    triedDefault_ = true;
    Json j;
    std::string error;
    if (!ReadJsonFile(path, path, j, error)) {
        Log::Error("{} (the layer table)", error);
        return false;
    }
    return LoadJson(j, path);
}

bool PhysicsLayers::LoadJson(const nlohmann::ordered_json& j, const std::string& source) {
    triedDefault_ = true;
    auto fail = [&](const std::string& what) {
        Log::Error("{}: {}", source, what);
        return false;
    };
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array())
        return fail("expected an object with a \"layers\" array");
    const auto& layers = j["layers"];
    if (layers.size() != kCount) return fail("$.layers: expected exactly 32 names");
    std::array<std::string, kCount> names;
    for (int i = 0; i < kCount; ++i) {
        if (!layers[i].is_string()) return fail("$.layers[" + std::to_string(i) + "]: expected a string");
        names[i] = layers[i].get<std::string>();
        // Only earlier entries need comparing. Empty names may repeat because they mark unnamed
        // slots.
        for (int k = 0; k < i; ++k)
            if (!names[i].empty() && names[k] == names[i])
                return fail("$.layers[" + std::to_string(i) + "]: layer name \"" + names[i] + "\" used twice");
    }
    std::array<std::uint32_t, kCount> matrix;
    matrix.fill(0xFFFFFFFFu);
    if (j.contains("ignore")) {
        const auto& ignore = j["ignore"];
        if (!ignore.is_array()) return fail("$.ignore: expected an array of [layer, layer] pairs");
        for (std::size_t i = 0; i < ignore.size(); ++i) {
            const std::string at = "$.ignore[" + std::to_string(i) + "]";
            const auto& p = ignore[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                return fail(at + ": expected a pair of layer names");
            int ab[2];
            for (int s = 0; s < 2; ++s) {
                const std::string n = p[s].get<std::string>();
                ab[s] = -1;
                for (int k = 0; k < kCount; ++k)
                    if (!n.empty() && names[k] == n) ab[s] = k;
                if (ab[s] < 0) return fail(at + ": unknown layer \"" + n + "\"");
            }
            // Both rows are cleared to keep the matrix symmetric. For a pair naming layer 12
            // twice, row 12 goes from 0xFFFFFFFF to 0xFFFFEFFF, and the second line changes
            // nothing.
            matrix[ab[0]] &= ~(1u << ab[1]);
            matrix[ab[1]] &= ~(1u << ab[0]);
        }
    }
    names_ = names;
    matrix_ = matrix;
    source_ = source;
    return true;
}

const std::string& PhysicsLayers::Name(int layer) const {
    if (layer < 0 || layer >= kCount) return kEmpty;
    return names_[layer];
}

int PhysicsLayers::Find(std::string_view name) const {
    // Without this test an empty name would match the first unnamed slot, which is 3 in the
    // built-in table.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

bool PhysicsLayers::Collides(int a, int b) const {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (matrix_[a] >> b) & 1u;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
    if (layer < 0 || layer >= kCount) return 0;
    return matrix_[layer];
}

}  // namespace sky
