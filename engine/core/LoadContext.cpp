/*
 * Carries the shared state of a load or a save. While loading, objects are registered by local id
 * and references and checks are queued; ResolveDeferred then settles the references before running
 * the checks. While saving, objects inside the tree are looked up by id and those outside it are
 * numbered on first use.
 */
#include "engine/core/LoadContext.h"

#include <utility>

namespace sky {

bool LoadContext::Error(const std::string& message) {
    // Later errors are dropped, since they often follow from the first. An empty path is written
    // as "$", a nested one like "$.points[2].weight".
    if (error_.empty()) error_ = file_ + ": " + (path_.empty() ? std::string("$") : "$" + Path()) + ": " + message;
    return false;
}

bool LoadContext::ErrorAt(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = file_ + ": $" + path + ": " + message;
    return false;
}

Object* LoadContext::FindExternal(std::int64_t index) const {
    // The index comes from the document, so it is range-checked before the cast to unsigned.
    if (index < 0 || index >= static_cast<std::int64_t>(externals_.size())) return nullptr;
    return externals_[static_cast<std::size_t>(index)];
}

std::string LoadContext::Path() const {
    std::string p;
    for (auto& part : path_) p += part;
    return p;
}

Object* LoadContext::FindLocal(std::int64_t id) const {
    auto it = locals_.find(id);
    return it == locals_.end() ? nullptr : it->second;
}

void LoadContext::DeferCheck(std::function<bool(LoadContext&)> check) {
    if (!skipChecks_) checks_.push_back(PendingCheck{path_, std::move(check)});
}

bool LoadContext::ResolveDeferred() {
    for (auto& d : deferred_)
        if (!d()) return false;
    deferred_.clear();
    // Moved out first, so a check that calls DeferCheck does not change the list being walked.
    auto checks = std::move(checks_);
    checks_.clear();
    for (PendingCheck& c : checks) {
        // Each check sees the path it was queued at, so its errors name the right field; the
        // caller's path is put back even on failure.
        std::vector<std::string> outer = std::exchange(path_, std::move(c.path));
        const bool ok = c.run(*this);
        path_ = std::move(outer);
        if (!ok) return false;
    }
    return true;
}

std::int64_t SaveContext::LocalIdOf(const Object* o) const {
    auto it = ids_.find(o);
    return it == ids_.end() ? 0 : it->second;
}

std::int64_t SaveContext::ExternalIndexOf(const Object* o) {
    // The list size before the push is the new index: the first outside object gets 0, the second
    // 1, and a repeated one keeps its number.
    auto [it, added] = externalIds_.emplace(o, static_cast<std::int64_t>(externals_.size()));
    // Saving only reads the tree; the copy gets a mutable handle to the same target.
    if (added) externals_.push_back(const_cast<Object*>(o));
    return it->second;
}

}  // namespace sky
