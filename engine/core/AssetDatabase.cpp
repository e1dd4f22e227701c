/*
 * Loads JSON assets on demand, owns them in a cache keyed by normalized path, and maps each object
 * back to its path. A file with a "type" key becomes a data asset, another JSON object a prefab.
 * Reading an asset's fields can load further assets, so a depth counter tracks nesting and a
 * journal records what was added. When the outermost load or batch ends, the journal is either
 * kept or undone as a whole. All functions share the one AssetState.
 */
#include "engine/core/AssetDatabase.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonReader.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"

namespace sky {
namespace {

std::filesystem::path DefaultRoot() {
#ifdef SKYCASTER_ASSETS_DIR
    return SKYCASTER_ASSETS_DIR;
#else
    return "assets";  // the project root is the working directory of the app and the tests
#endif
}

struct AssetState {
    std::filesystem::path root = DefaultRoot();
    std::unordered_map<std::string, std::unique_ptr<Object>> cache;
    std::unordered_map<const Object*, std::string> paths;
    // Assets added since the outermost load began, dropped again if it fails.
    std::vector<std::string> journal;
    int depth = 0;
};

// Built on first use, so it also works when called during the initialization of other statics.
AssetState& State() {
    static AssetState s;
    return s;
}

// Gives different spellings one cache key: "audio/./x/../Mixer.json" becomes "audio/Mixer.json".
std::string Normalize(std::string_view path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

void Drop(const std::string& key) {
    AssetState& s = State();
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return;
    // Held until the function returns, so the object is destroyed only after both maps have
    // forgotten it.
    std::unique_ptr<Object> doomed = std::move(it->second);
    s.paths.erase(doomed.get());
    s.cache.erase(it);
}

// The outermost load or batch ended: keep what it loaded, or drop all of it.
void EndOutermost(bool success) {
    AssetState& s = State();
    // Newest first. Keys that a failed load has already dropped are no longer in the cache, and
    // Drop ignores them.
    if (!success)
        for (auto it = s.journal.rbegin(); it != s.journal.rend(); ++it) Drop(*it);
    s.journal.clear();
}

Object* Insert(const std::string& key, std::unique_ptr<Object> object) {
    AssetState& s = State();
    Object* raw = object.get();
    s.paths[raw] = key;
    s.cache[key] = std::move(object);
    s.journal.push_back(key);
    return raw;
}

std::string TypeNameOf(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(type))) return t->name;
    return ReadableTypeName(type);
}

}  // namespace

// Friend of DataAsset: fills and finishes a freshly created data asset.
class DataAssetLoader {
public:
    // Expects an object with a "type" key, which TryLoadObject has checked. Returns a pointer
    // owned by the cache, or null with `error` filled.
    static Object* Load(const std::string& key, const Json& doc, std::string& error) {
        const std::string file = AssetDatabase::DisplayName(key);
        LoadContext ctx(file);
        for (const auto& [k, v] : doc.items()) {
            if (k != "type" && k != "fields") {
                auto scope = ctx.Push(k);
                ctx.Error("unknown key (a data asset has \"type\" and \"fields\")");
                error = ctx.ErrorText();
                return nullptr;
            }
        }
        const TypeInfo* type = nullptr;
        {
            auto scope = ctx.Push("type");
            const Json& t = doc["type"];
            if (!t.is_string()) ctx.Error("expected the name of a data asset type");
            else if (!(type = TypeRegistry::Global().Find(t.get<std::string>())))
                ctx.Error("unknown type \"" + t.get<std::string>() + "\"");
            else if (!type->isAsset || !type->create)
                ctx.Error("type \"" + type->name + "\" is not a data asset type that can be created");
        }
        if (ctx.HasError()) {
            error = ctx.ErrorText();
            return nullptr;
        }
        std::unique_ptr<Object> made = type->create();
        auto* asset = dynamic_cast<DataAsset*>(made.get());
        if (!asset) {
            auto scope = ctx.Push("type");
            ctx.Error("type \"" + type->name + "\" does not derive from DataAsset");
            error = ctx.ErrorText();
            return nullptr;
        }
        asset->assetPath_ = key;
        // The file name without its extension: "audio/Mixer.json" is named "Mixer".
        asset->SetName(std::filesystem::path(key).stem().string());
        // Cached before its fields are read, so assets that refer to each other resolve.
        Object* raw = Insert(key, std::move(made));
        bool ok = true;
        {
            auto scope = ctx.Push("fields");
            if (auto it = doc.find("fields"); it != doc.end()) ok = ReadObjectFields(*type, *raw, *it, ctx);
            // Runs in ResolveDeferred, after the fields have been read, so the check sees the
            // filled object.
            ctx.DeferCheck([type, raw](LoadContext& checks) { return CheckObjectFields(*type, *raw, checks); });
        }
        ok = ok && ctx.ResolveDeferred();
        if (!ok) {
            error = ctx.ErrorText();
            // Removes the half-read asset now, without waiting for the outermost load to end;
            // `raw` is invalid from here on.
            Drop(key);
            return nullptr;
        }
        asset->OnAfterLoad();
        return raw;
    }
};

void AssetDatabase::SetRoot(std::filesystem::path root) { State().root = std::move(root); }

const std::filesystem::path& AssetDatabase::root() { return State().root; }

std::filesystem::path AssetDatabase::FullPath(std::string_view path) { return State().root / std::filesystem::path(path); }

std::string AssetDatabase::DisplayName(std::string_view path) { return FullPath(path).lexically_normal().generic_string(); }

bool AssetDatabase::ReadJson(std::string_view path, Json& out, std::string& error) {
    return ReadJsonFile(FullPath(path), DisplayName(path), out, error);
}

Object* AssetDatabase::TryLoadObject(std::string_view path, std::string& error) {
    AssetState& s = State();
    const std::string key = Normalize(path);
    if (key.empty() || key == ".") {
        error = "empty asset path";
        return nullptr;
    }
    // Also finds an asset whose fields are still being read, which is what ends a cycle of
    // references.
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second.get();

    ++s.depth;
    Object* loaded = nullptr;
    Json doc;
    if (ReadJson(key, doc, error)) {
        if (!doc.is_object()) {
            error = DisplayName(key) + ": $: expected a JSON object (a data asset or a prefab)";
        } else if (doc.contains("type")) {
            loaded = DataAssetLoader::Load(key, doc, error);
        } else {
            auto prefab = std::make_unique<Prefab>(key, std::move(doc));
            if (prefab->name().empty()) prefab->SetName(std::filesystem::path(key).stem().string());
            loaded = Insert(key, std::move(prefab));
        }
    }
    // If A loads B, the depth goes 1, 2, 1, 0 and only A's end settles the journal. Should A fail,
    // B is dropped too, even though it loaded well.
    if (--s.depth == 0) EndOutermost(loaded != nullptr);
    return loaded;
}

// Raises the depth for the batch's lifetime, so loads inside it do not settle the journal
// themselves.
AssetDatabase::Batch::Batch() { ++State().depth; }

AssetDatabase::Batch::~Batch() {
    // Without committed_, everything loaded since the outermost level began is dropped. A batch
    // inside another load or batch leaves the decision to the outer one.
    if (--State().depth == 0) EndOutermost(committed_);
}

// Empty for an object that is not a cached asset itself.
std::string AssetDatabase::PathOf(const Object& object) {
    auto& paths = State().paths;
    auto it = paths.find(&object);
    return it == paths.end() ? std::string() : it->second;
}

bool AssetDatabase::IsLoaded(std::string_view path) { return State().cache.count(Normalize(path)) != 0; }

std::size_t AssetDatabase::LoadedCount() { return State().cache.size(); }

void AssetDatabase::UnloadAll() {
    AssetState& s = State();
    s.paths.clear();
    // Moved out first, so destructors that call back into the database find it already empty.
    // Pointers handed out earlier are invalid afterwards.
    auto doomed = std::move(s.cache);
    s.cache.clear();
    doomed.clear();
}

std::string AssetDatabase::WrongTypeMessage(std::string_view path, const Object& asset, const std::type_info& expected) {
    // Points at "$.type" for a data asset, where the type is written, and at the root for a
    // prefab, which has no such key.
    const bool data = dynamic_cast<const DataAsset*>(&asset) != nullptr;
    return DisplayName(Normalize(path)) + (data ? ": $.type: " : ": $: ") + "the asset is a " + TypeNameOf(typeid(asset)) +
           ", expected " + TypeNameOf(expected);
}

}  // namespace sky
