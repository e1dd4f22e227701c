/*
 * Converts material, texture and mesh fields to and from JSON. Write prefers null, then an asset
 * path or primitive name, and falls back to an instance id for assets that have neither. Read
 * tries null, then the instance form, then the forms of the asset type. Ids resolve through a
 * table per asset type that Write fills, so an id can be read back in the same process while
 * something still owns the asset.
 */
#include "engine/render/RenderCodecs.h"

#include <unordered_map>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace sky {

namespace {

// Live assets written by copies, so the copy shares the original's instance.
template <class T>
std::unordered_map<InstanceId, std::weak_ptr<T>>& LiveAssets() {
    // One map per T for the whole process. Weak pointers keep the table from prolonging an asset's
    // life.
    static std::unordered_map<InstanceId, std::weak_ptr<T>> live;
    return live;
}

template <class T>
Json WriteInstance(const std::shared_ptr<T>& v) {
    auto& live = LiveAssets<T>();
    // Expired entries are swept once the map has passed 256, so small tables skip the scan; live
    // entries stay however many there are.
    if (live.size() > 256) std::erase_if(live, [](const auto& e) { return e.second.expired(); });
    // v must not be null here; the Write methods return early for null.
    live[v->GetInstanceID()] = v;
    return Json{{"instance", v->GetInstanceID()}};
}

// {"instance": id}; false when v is not of that form.
template <class T>
bool ReadInstance(std::shared_ptr<T>& out, const Json& v, LoadContext& ctx, bool& handled) {
    // Exactly one key is required, so {"shader": "Lit"} leaves handled false and falls through to
    // the inline form.
    handled = v.is_object() && v.size() == 1 && v.contains("instance");
    if (!handled) return false;
    if (!v["instance"].is_number_integer()) return ctx.Error("expected an instance id");
    auto& live = LiveAssets<T>();
    auto it = live.find(v["instance"].get<InstanceId>());
    // lock() gives null once the asset has died, so a stale id ends in the same error as an
    // unknown one.
    std::shared_ptr<T> p = it == live.end() ? nullptr : it->second.lock();
    if (!p) return ctx.Error("\"instance\" references exist only inside copies of live objects");
    out = std::move(p);
    return true;
}

std::string AssetFile(const std::string& path) { return AssetDatabase::FullPath(path).string(); }

}  // namespace

bool FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    bool handled = false;
    // handled, not ok, decides: a bad instance reference is reported here instead of being retried
    // as an inline material.
    if (bool ok = ReadInstance(out, v, ctx, handled); handled) return ok;
    if (v.is_string()) {
        const std::string path = v.get<std::string>();
        std::string error;
        auto m = Material::TryLoad(AssetFile(path), error);
        if (!m) return ctx.Error("cannot load material \"" + path + "\": " + error);
        // The path is kept as the JSON gave it, so Write can emit it again instead of an instance
        // id.
        m->SetAssetPath(path);
        out = std::move(m);
        return true;
    }
    if (v.is_object()) {
        auto m = Material::FromJson(v, ctx);
        if (!m) return false;
        out = std::move(m);
        return true;
    }
    return ctx.Error("expected a material path, an inline material or null");
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, SaveContext&) {
    if (!v) return nullptr;
    if (!v->assetPath().empty()) return v->assetPath();
    return WriteInstance(v);
}

bool FieldCodec<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    bool handled = false;
    if (bool ok = ReadInstance(out, v, ctx, handled); handled) return ok;
    if (!v.is_string()) return ctx.Error("expected a texture path or null");
    const std::string path = v.get<std::string>();
    auto t = Texture::LoadShared(AssetFile(path));
    if (!t) return ctx.Error("cannot load texture \"" + path + "\"");
    out = std::move(t);
    return true;
}

Json FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, SaveContext&) {
    if (!v) return nullptr;
    if (!v->assetPath().empty()) return v->assetPath();
    return WriteInstance(v);
}

bool FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    bool handled = false;
    if (bool ok = ReadInstance(out, v, ctx, handled); handled) return ok;
    if (!v.is_string()) return ctx.Error("expected a primitive mesh name or null");
    auto type = EnumParse<PrimitiveType>(v.get<std::string>());
    if (!type) return ctx.Error("unknown primitive mesh \"" + v.get<std::string>() + "\"");
    out = Mesh::Primitive(*type);
    return true;
}

Json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, SaveContext&) {
    if (!v) return nullptr;
    // Primitives are recognised by pointer identity, which relies on Mesh::Primitive returning the
    // same mesh for a type each time.
    for (const auto& m : EnumMembers<PrimitiveType>())
        if (Mesh::Primitive(m.value) == v) return std::string(m.name);
    return WriteInstance(v);
}

}  // namespace sky
