#pragma once
// Shared assets of the run: data assets and prefabs loaded from JSON files
// under one asset root. Each path has ONE instance for the whole process
// (event channels and settings rely on identity); paths are relative to the
// root and compared after normalisation ("a/./b.json" == "a/b.json").
//
// A file with a "type" key is a data asset ({"type": "WeaponInfo", "fields":
// {...}}); any other JSON object is a prefab (one object tree). A failed load
// leaves nothing cached, including the assets it pulled in (see Batch).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/log/Log.h"

namespace sky {

class AssetDatabase {
public:
    // Root directory of asset paths (default: the project's assets/ folder).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    static std::filesystem::path FullPath(std::string_view path);
    // How messages name the file of an asset path.
    static std::string DisplayName(std::string_view path);
    // Reads and parses any JSON file under the root (scenes, the scene index)
    // through JsonReader: never throws, refuses over-deep documents.
    static bool ReadJson(std::string_view path, Json& out, std::string& error);

    // The shared instance at `path`, loaded on first use. Empty on failure,
    // with the error (file and JSON path) logged.
    template <class T>
    static Ref<T> Load(std::string_view path) {
        std::string error;
        T* asset = TryLoad<T>(path, error);
        if (!asset) Log::Error("{}", error);
        return Ref<T>(asset);
    }
    // Same without logging: null and `error` set on failure.
    template <class T>
    static T* TryLoad(std::string_view path, std::string& error) {
        Object* o = TryLoadObject(path, error);
        if (!o) return nullptr;
        T* typed = dynamic_cast<T*>(o);
        if (!typed) error = WrongTypeMessage(path, *o, typeid(T));
        return typed;
    }
    static Object* TryLoadObject(std::string_view path, std::string& error);

    // Normalised path of a loaded asset; empty for any other object.
    static std::string PathOf(const Object& object);
    static bool IsLoaded(std::string_view path);
    static std::size_t LoadedCount();
    // Drops every cached asset (tests); references to them read as empty.
    static void UnloadAll();

    // Groups the loads of one scene or object build: assets first loaded
    // inside it are dropped again unless it is committed, so a build that
    // fails changes nothing. Batches nest; the outermost one decides.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit() { committed_ = true; }

    private:
        bool committed_ = false;
    };

    static std::string WrongTypeMessage(std::string_view path, const Object& asset, const std::type_info& expected);
};

}  // namespace sky
