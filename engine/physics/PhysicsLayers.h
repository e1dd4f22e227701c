#pragma once
// The 32 named layers and the default collision matrix, read from
// assets/physics/layers.json:
//   { "layers": ["Default", "TransparentFX", "IgnoreRaycast", "", "Water", "UI", ...],   // 32 names, "" = unnamed
//     "ignore": [["Bullet", "Bullet"], ...] }                                           // pairs that do not collide
// The shipped table adds the game's layers Ground 8, Enemy 9, Player 10,
// Wall 11, Bullet 12, Obstacles 13, Loot 14 (touching only Player) and
// NoCollision 15 (touching nothing), and keeps bullets from hitting bullets.
// Until a table is loaded the engine's own five layers are known (Default 0,
// TransparentFX 1, IgnoreRaycast 2, Water 4, UI 5) and every pair collides.
// The first lookup loads assets/physics/layers.json from the working
// directory when it exists; the app may load another file explicitly.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr const char* kDefaultPath = "assets/physics/layers.json";

    static PhysicsLayers& Global();

    // false (with a logged error naming the file) when the file is missing or
    // malformed; the current table is then left unchanged.
    bool LoadFile(const std::string& path);
    bool LoadJson(const nlohmann::ordered_json& json, const std::string& source);
    // Back to the engine's built-in table.
    void Reset();

    // "" for an unnamed layer or a number outside 0..31.
    const std::string& Name(int layer) const;
    // -1 for an unknown or empty name.
    int Find(std::string_view name) const;
    // The default collision matrix (worlds start from it).
    bool Collides(int a, int b) const;
    std::uint32_t CollisionMask(int layer) const;
    const std::string& source() const { return source_; }

private:
    PhysicsLayers();
    void EnsureLoaded();

    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_{};
    std::string source_;
    bool triedDefault_ = false;
};

}  // namespace sky
