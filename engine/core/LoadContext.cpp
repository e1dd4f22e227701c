#include "engine/core/LoadContext.h"

namespace sky {

bool LoadContext::Error(const std::string& message) {
    if (error_.empty()) error_ = file_ + ": " + (path_.empty() ? std::string("$") : "$" + Path()) + ": " + message;
    return false;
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

bool LoadContext::ResolveDeferred() {
    for (auto& d : deferred_)
        if (!d()) return false;
    deferred_.clear();
    return true;
}

std::int64_t SaveContext::LocalIdOf(const Object* o) const {
    auto it = ids_.find(o);
    return it == ids_.end() ? 0 : it->second;
}

}  // namespace sky
