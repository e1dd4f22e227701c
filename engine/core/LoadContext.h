#pragma once
// State of one load (scene, prefab or data asset): the file, the JSON path
// being read, the first error, and resolution of references by local id or
// asset path. Saving (for Instantiate of a live object) mirrors it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class Object;
using Json = nlohmann::ordered_json;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Records the first error (with the file and JSON path) and returns false.
    bool Error(const std::string& message);
    bool HasError() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }
    const std::string& File() const { return file_; }
    std::string Path() const;

    class Scope {
    public:
        Scope(LoadContext& c, std::string part) : c_(&c) { c_->path_.push_back(std::move(part)); }
        ~Scope() { if (c_) c_->path_.pop_back(); }
        Scope(Scope&& o) noexcept : c_(o.c_) { o.c_ = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;
    private:
        LoadContext* c_;
    };
    Scope Push(const std::string& key) { return Scope(*this, "." + key); }
    Scope Push(std::size_t index) { return Scope(*this, "[" + std::to_string(index) + "]"); }

    // Local objects of the file being loaded, by local id.
    void AddLocal(std::int64_t id, Object* o) { locals_[id] = o; }
    Object* FindLocal(std::int64_t id) const;
    // Reference fields are resolved after every object of the file exists.
    void Defer(std::function<bool()> resolve) { deferred_.push_back(std::move(resolve)); }
    bool ResolveDeferred();

private:
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
    std::unordered_map<std::int64_t, Object*> locals_;
    std::vector<std::function<bool()>> deferred_;
};

class SaveContext {
public:
    // Local id of an object inside the tree being saved, or 0 when outside it.
    std::int64_t LocalIdOf(const Object* o) const;
    void AddLocal(const Object* o, std::int64_t id) { ids_[o] = id; }

private:
    std::unordered_map<const Object*, std::int64_t> ids_;
};

}  // namespace sky
