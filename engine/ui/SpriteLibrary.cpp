/*
 * Resolves a path to a sprite and keeps the result in a process-wide map, so later requests share
 * it. Get looks in the map first and calls LoadUncached on a miss, which takes one of three
 * routes: a generated shape for the "builtin:" prefix, a JSON definition for the ".json"
 * extension, or an image file for the rest. Definitions are checked field by field, and the first
 * invalid array or required field logs an error and yields null. Sprites registered through Add
 * land in the same map and therefore take precedence over files.
 */
#include "engine/ui/SpriteLibrary.h"

#include <filesystem>

#include "engine/core/AssetDatabase.h"
#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShape.h"

namespace sky {

namespace {

constexpr float kMaxShapeSize = 4096;

std::string& RootRef() {
    // A function-local static is built on first use, so it is ready even when called during static
    // initialisation elsewhere.
    static std::string root;  // empty: the asset database's root
    return root;
}

bool ReadFloatArray(const Json& j, const char* key, float* out, std::size_t n, const std::string& file) {
    // A missing key counts as success and leaves the caller's defaults in out. On failure some
    // elements may already be overwritten, so callers must drop the whole array.
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_array() || v.size() != n) {
        Log::Error("SpriteLibrary: {}: \"{}\" must be an array of {} numbers", file, key, n);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) {
            Log::Error("SpriteLibrary: {}: \"{}\"[{}] is not a number", file, key, i);
            return false;
        }
        if (!detail::NumberInRange(v[i], out[i])) {
            Log::Error("SpriteLibrary: {}: \"{}\"[{}] is out of range", file, key, i);
            return false;
        }
    }
    return true;
}

}  // namespace

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& SpriteLibrary::Cache() {
    // std::less<> lets find take a string_view without building a std::string for each lookup.
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

void SpriteLibrary::SetAssetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& SpriteLibrary::assetRoot() { return RootRef(); }

void SpriteLibrary::Add(std::string path, std::shared_ptr<Sprite> sprite) {
    // The path is copied here because the next line moves it into the map. A null sprite is stored
    // too, and Get then returns null for that path without trying to load it.
    if (sprite) sprite->SetAssetPath(path);
    Cache()[std::move(path)] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Get(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto sprite = LoadUncached(path);
    // Failures are not stored, so a later Get tries again, and can succeed once the file has been
    // put right.
    if (sprite) {
        sprite->SetAssetPath(std::string(path));
        cache.emplace(std::string(path), sprite);
    }
    return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::LoadUncached(std::string_view path) {
    constexpr std::string_view kBuiltin = "builtin:";
    // substr stops at the end of a shorter path, so the comparison just fails there.
    if (path.substr(0, kBuiltin.size()) == kBuiltin) {
        const std::string_view name = path.substr(kBuiltin.size());
        SpriteShape s;
        if (name == "solid") {
            s.kind = SpriteShapeKind::Solid;
            s.width = s.height = 4;
        } else if (name == "rounded") {
            s.kind = SpriteShapeKind::RoundedRect;
        } else if (name == "circle") {
            s.kind = SpriteShapeKind::Circle;
        } else if (name == "ring") {
            s.kind = SpriteShapeKind::Ring;
        } else if (name == "arrow") {
            s.kind = SpriteShapeKind::Arrow;
        } else if (name.substr(0, 6) == "glyph:" && name.size() > 6) {
            // The length test above sends a bare "glyph:" to the unknown-name error; "glyph:A"
            // gives the glyph "A".
            s.kind = SpriteShapeKind::Glyph;
            s.glyph = std::string(name.substr(6));
        } else {
            Log::Error("SpriteLibrary: unknown built-in sprite \"{}\"", path);
            return nullptr;
        }
        return s.Build();
    }

    // A root set through SetAssetRoot takes precedence over the asset database.
    const std::filesystem::path file = RootRef().empty() ? AssetDatabase::FullPath(path)
                                                         : std::filesystem::path(RootRef()) / std::string(path);
    const std::string fileName = file.string();
    if (file.extension() != ".json") {
        auto tex = Texture::Load(fileName);
        if (!tex) return nullptr;  // Texture logged the reason
        // No rect is passed, so Create uses the whole image.
        return Sprite::Create(std::move(tex));
    }

    Json j;
    if (std::string error; !ReadJsonFile(file, fileName, j, error)) {
        Log::Error("SpriteLibrary: {}", error);
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error("SpriteLibrary: {} is not a JSON object", fileName);
        return nullptr;
    }
    // Negative means "not given": a generated shape then picks its own border, while a texture
    // sprite turns it into 0.
    float border[4] = {-1, -1, -1, -1};
    float size[2] = {64, 64};
    float pivot[2] = {0.5f, 0.5f};
    float rect[4] = {0, 0, 0, 0};
    float ppu = 100.0f;
    if (!ReadFloatArray(j, "border", border, 4, fileName) || !ReadFloatArray(j, "size", size, 2, fileName) ||
        !ReadFloatArray(j, "pivot", pivot, 2, fileName) || !ReadFloatArray(j, "rect", rect, 4, fileName))
        return nullptr;
    if (j.contains("pixelsPerUnit")) {
        // The order matters: the type is tested before the conversion, and ppu is compared with 0
        // only after the conversion has filled it.
        if (!j["pixelsPerUnit"].is_number() || !detail::NumberInRange(j["pixelsPerUnit"], ppu) || !(ppu > 0)) {
            Log::Error("SpriteLibrary: {}: \"pixelsPerUnit\" is not a positive number", fileName);
            return nullptr;
        }
    }

    // "texture" wins when a definition has both keys; "shape" is then not read.
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) {
            Log::Error("SpriteLibrary: {}: \"texture\" is not a path", fileName);
            return nullptr;
        }
        auto tex = Texture::Load((std::filesystem::path(RootRef()) / j["texture"].get<std::string>()).string());
        if (!tex) return nullptr;
        Vector4 b(std::max(border[0], 0.0f), std::max(border[1], 0.0f), std::max(border[2], 0.0f),
                  std::max(border[3], 0.0f));
        // Without "rect" the zeros from above reach Create, which replaces them with the full
        // texture size.
        return Sprite::Create(std::move(tex), Rect(rect[0], rect[1], rect[2], rect[3]), b, ppu,
                              Vector2(pivot[0], pivot[1]));
    }
    if (!j.contains("shape") || !j["shape"].is_string()) {
        Log::Error("SpriteLibrary: {}: needs \"shape\" or \"texture\"", fileName);
        return nullptr;
    }
    const auto kind = EnumParse<SpriteShapeKind>(j["shape"].get<std::string>());
    if (!kind) {
        Log::Error("SpriteLibrary: {}: unknown shape \"{}\"", fileName, j["shape"].get<std::string>());
        return nullptr;
    }
    // Shapes are drawn into a texture of this many pixels.
    if (!(size[0] >= 1 && size[0] <= kMaxShapeSize && size[1] >= 1 && size[1] <= kMaxShapeSize)) {
        Log::Error("SpriteLibrary: {}: \"size\" must be 1 to {} pixels a side", fileName, kMaxShapeSize);
        return nullptr;
    }
    SpriteShape s;
    s.kind = *kind;
    // Fractions are cut off, so 64.9 becomes 64. The check above keeps both values at 1 or more.
    s.width = static_cast<int>(size[0]);
    s.height = static_cast<int>(size[1]);
    // These three are optional and lenient: a value of the wrong type is skipped without a log,
    // leaving the SpriteShape defaults (radius 12, thickness 8, no glyph).
    if (j.contains("radius") && j["radius"].is_number()) detail::NumberInRange(j["radius"], s.radius);
    if (j.contains("thickness") && j["thickness"].is_number()) detail::NumberInRange(j["thickness"], s.thickness);
    if (j.contains("glyph") && j["glyph"].is_string()) s.glyph = j["glyph"].get<std::string>();
    s.border = Vector4(border[0], border[1], border[2], border[3]);
    s.pixelsPerUnit = ppu;
    return s.Build();
}

}  // namespace sky
