#pragma once
// SpriteLibrary: sprites by path, one shared instance per path for the run.
//   "ui/sprites/panel.json"  a sprite definition (below)
//   "ui/icons/coin.png"      a whole image as a sprite
//   "builtin:circle"         a generated shape: solid, rounded, circle, ring,
//                            arrow, or "builtin:glyph:<character>"
// Definition files:
//   {"shape": "RoundedRect", "size": [64, 64], "radius": 16, "border": [16, 16, 16, 16]}
//   {"shape": "Glyph", "glyph": "★", "size": [64, 64]}
//   {"texture": "ui/atlas.png", "rect": [0, 0, 32, 32], "border": [8, 8, 8, 8],
//    "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}
// Paths are relative to the asset root. A missing or broken file logs an
// error and gives null (an Image without sprite draws a plain rectangle).
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class Sprite;

class SpriteLibrary {
public:
    static std::shared_ptr<Sprite> Get(std::string_view path);
    // Registers a sprite made in code under a path (replacing an earlier one).
    static void Add(std::string path, std::shared_ptr<Sprite> sprite);

    // Folder that paths are relative to ("assets" unless set).
    // Overrides the asset database root for sprites (empty: follow it).
    static void SetAssetRoot(std::string root);
    static const std::string& assetRoot();

private:
    static std::shared_ptr<Sprite> LoadUncached(std::string_view path);
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache();
};

}  // namespace sky
