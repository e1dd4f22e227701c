#pragma once
// State of one load (scene, prefab or data asset): the file, the JSON path
// being read, the first error, and resolution of references by local id or
// asset path. Saving (for Instantiate of a live object) mirrors it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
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
    // Same at a JSON path taken earlier with Path() (for deferred resolution).
    bool ErrorAt(const std::string& path, const std::string& message);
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
    // A path relative to the current one: "max", "points[2].weight" or "[3]".
    Scope PushRelative(const std::string& path) { return Scope(*this, path.starts_with('[') ? path : "." + path); }

    // While the returned scope lives, a {"ref": id} value is an error ending
    // in `why`: the values are read into an object that is gone before the
    // file's ids resolve, so a deferred reference would have nowhere to go.
    class LocalRefsRefused {
    public:
        LocalRefsRefused(LoadContext& c, std::string why)
            : c_(&c), outer_(std::exchange(c.refuseLocalRefs_, std::move(why))) {}
        ~LocalRefsRefused() { c_->refuseLocalRefs_ = std::move(outer_); }
        LocalRefsRefused(const LocalRefsRefused&) = delete;
        LocalRefsRefused& operator=(const LocalRefsRefused&) = delete;
    private:
        LoadContext* c_;
        std::string outer_;
    };
    [[nodiscard]] LocalRefsRefused RefuseLocalRefs(std::string why) { return LocalRefsRefused(*this, std::move(why)); }
    // Why local references are refused here; null when they are not.
    const std::string* LocalRefsRefusal() const { return refuseLocalRefs_.empty() ? nullptr : &refuseLocalRefs_; }

    // Local objects of the file being loaded, by local id.
    void AddLocal(std::int64_t id, Object* o) { locals_[id] = o; }
    Object* FindLocal(std::int64_t id) const;
    // Reference fields are resolved after every object of the file exists.
    void Defer(std::function<bool()> resolve) { deferred_.push_back(std::move(resolve)); }
    // Load-time checks (FieldBuilder.h) run after every deferred reference is
    // resolved, at the JSON path current when the check was added. Copies of
    // live objects skip them: their values were checked when loaded, or set
    // by code.
    void DeferCheck(std::function<bool(LoadContext&)> check);
    void SkipChecks() { skipChecks_ = true; }
    // Resolves the deferred references, then runs the deferred checks; false
    // at the first error.
    bool ResolveDeferred();

    // Objects outside the file that a copied tree refers to ({"live": index});
    // set by Instantiate from the SaveContext of the original, valid for one call.
    void SetExternals(std::vector<Object*> objects) { externals_ = std::move(objects); }
    Object* FindExternal(std::int64_t index) const;

private:
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
    std::unordered_map<std::int64_t, Object*> locals_;
    std::vector<std::function<bool()>> deferred_;
    struct PendingCheck {
        std::vector<std::string> path;
        std::function<bool(LoadContext&)> run;
    };
    std::vector<PendingCheck> checks_;
    bool skipChecks_ = false;
    std::string refuseLocalRefs_;
    std::vector<Object*> externals_;
};

class SaveContext {
public:
    // Local id of an object inside the tree being saved, or 0 when outside it.
    std::int64_t LocalIdOf(const Object* o) const;
    void AddLocal(const Object* o, std::int64_t id) { ids_[o] = id; }
    // Index of an object outside the tree (kept as the same target by a copy).
    std::int64_t ExternalIndexOf(const Object* o);
    const std::vector<Object*>& externals() const { return externals_; }

private:
    std::unordered_map<const Object*, std::int64_t> ids_;
    std::unordered_map<const Object*, std::int64_t> externalIds_;
    std::vector<Object*> externals_;
};

}  // namespace sky
