/*
 * Forwards a component's transform, world and tag queries to the GameObject that holds it, so
 * these need an attached component; isActiveAndEnabled and SetEnabled also work on a detached one.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sky {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy() && enabledSelf() && !destroyPending_;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // A detached behaviour just stores the flag, since world() would dereference a null
    // gameObject_.
    if (isAttached()) world().ComponentEnableChanged(*this);
}

}  // namespace sky
