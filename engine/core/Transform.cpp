/*
 * Local position, rotation and scale are the truth; the world matrix, rotation and scale are a
 * cache. Setters change local values and mark the subtree dirty, and the first world read makes
 * EnsureWorld recompute from the nearest clean ancestor down. This rests on one rule: below a
 * dirty transform everything is dirty, so marking can stop early. Watchers still hear of each
 * move, because watchedBelow_ leads the walk to them. World-space setters convert into the
 * parent's space first.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace sky {

namespace {
// One clock for every transform: a change stamps a value above all earlier
// ones, so the largest stamp along a chain grows with any change on it.
std::uint64_t g_clock = 0;
}  // namespace

void Transform::MarkDirty() {
    // Stamped even when already dirty: a second change before any read must still raise version().
    stamp_ = ++g_clock;
    const bool wasDirty = dirty_;
    dirty_ = true;
    OnTransformChanged();
    Notify();
    // A dirty transform with no watchers below skips the walk, so moving a parent of 1000 children
    // twice without a read in between visits them once.
    if (!wasDirty || watchedBelow_) MarkChildren(wasDirty);
}

// stamp_ stays as it is, since the ancestor's newer stamp reaches this transform through the
// maximum taken in version() and EnsureWorld.
void Transform::AncestorMoved() {
    const bool wasDirty = dirty_;
    dirty_ = true;
    Notify();
    if (!wasDirty || watchedBelow_) MarkChildren(wasDirty);
}

void Transform::MarkChildren(bool childrenDirty) {
    // Children of a transform that was dirty are dirty too: only their
    // watchers are left to tell. A clean child's subtree is walked until it
    // meets transforms already dirty.
    bool watched = watcher_ || systemWatcher_;
    for (auto& ch : gameObject().children_) {
        Transform& c = ch->transform();
        // A child that is already dirty has a dirty subtree and is passed over unless a watcher
        // may sit there. AncestorMoved comes before the next line because it may refresh
        // c.watchedBelow_.
        if (c.watchedBelow_ || (!childrenDirty && !c.dirty_)) c.AncestorMoved();
        watched = watched || c.watchedBelow_;
    }
    // Rebuilt on each walk, which is how the flag is lowered after a watcher is removed. Despite
    // its name it covers this transform's own watchers too.
    watchedBelow_ = watched;
}

void Transform::Notify() {
    if (watcher_) watcher_->OnTransformMoved(*this);
    if (systemWatcher_) systemWatcher_->OnTransformMoved(*this);
}

void Transform::FlagWatchedUp() {
    // Stops at the first flagged ancestor, relying on those above it being flagged as well.
    for (Transform* t = this; t && !t->watchedBelow_; t = t->parent()) t->watchedBelow_ = true;
}

void Transform::SetWatcher(TransformWatcher* watcher) {
    // Clearing a watcher leaves the flags up; until the next walk lowers them they cost only extra
    // visits.
    watcher_ = watcher;
    if (watcher) FlagWatchedUp();
}

void Transform::SetSystemWatcher(TransformWatcher* watcher) {
    systemWatcher_ = watcher;
    if (watcher) FlagWatchedUp();
}

std::uint64_t Transform::version() const {
    if (!dirty_) return worldVersion_;
    const Transform* p = parent();
    // Gives the number EnsureWorld would store, without computing a matrix: own stamp 5 under a
    // parent at 9 is 9 either way.
    return p ? std::max(stamp_, p->version()) : stamp_;
}

void Transform::EnsureWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
        // The parent comes first, so a clean transform has only clean ancestors; the recursion
        // ends at the first clean one.
        p->EnsureWorld();
        localToWorld_ = p->localToWorld_ * local;
        // Normalized at each level so that rounding errors don't build up along a deep chain.
        worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
        // A product per axis: 2 above 3 gives 6. Rotated children under uneven scale can shear the
        // matrix, which this vector can't express.
        worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
        worldVersion_ = std::max(stamp_, p->worldVersion_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldVersion_ = stamp_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    EnsureWorld();
    return Vector3(localToWorld_(0, 3), localToWorld_(1, 3), localToWorld_(2, 3));
}
Quaternion Transform::rotation() const {
    EnsureWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    EnsureWorld();
    return worldScale_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
    EnsureWorld();
    return localToWorld_;
}

void Transform::SetPosition(const Vector3& p) {
    if (Transform* par = parent()) SetLocalPosition(par->InverseTransformPoint(p));
    else SetLocalPosition(p);
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    if (Transform* par = parent()) SetLocalRotation(Quaternion::Inverse(par->rotation()) * q);
    else SetLocalRotation(q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // One change for both (the position does not depend on this rotation).
    if (Transform* par = parent()) {
        localRotation_ = (Quaternion::Inverse(par->rotation()) * q).normalized();
        localPosition_ = par->InverseTransformPoint(p);
    } else {
        localRotation_ = q.normalized();
        localPosition_ = p;
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Exact inverse of TRS without a general matrix inverse: unrotate, unscale.
    const Vector3 s = lossyScale();
    Vector3 local = Quaternion::Inverse(rotation()) * (p - position());
    // With no rotation, position x 10 and scale 2, world x 14 gives 4 / 2 = 2. An axis scaled to 0
    // has no inverse and yields 0 instead of a division by zero.
    return Vector3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
}
// Leaves scale out, so the length is kept; InverseTransformVector divides by it.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const Vector3 s = lossyScale();
    Vector3 local = Quaternion::Inverse(rotation()) * v;
    return Vector3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; the world case multiplies the
    // world rotation on the left.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point: at (1, 0, 0), half a turn about y through the origin gives
    // (-1, 0, 0). The two setters notify watchers twice.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent_;
    return p ? p->transform_ : nullptr;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    // IsChildOf counts the transform itself, so becoming one's own parent is refused too.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    if (parent() == newParent) return;
    // Read before the move: afterwards these would be computed from the new parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    Scene* targetScene = newParent ? newParent->gameObject().scene_ : go.scene_;
    go.SetParentInternal(newParent ? &newParent->gameObject() : nullptr, targetScene, -1);
    // The cached world values still belong to the old parent. This is needed even when the local
    // values are kept.
    MarkDirty();
    if (worldPositionStays) {
        SetRotation(wr);
        SetPosition(wp);
        if (Transform* p = parent()) {
            const Vector3 ps = p->lossyScale();
            // World scale 6 under a parent scale of 2 becomes 3 locally. Where the parent's axis
            // is 0, the world value is taken over unchanged.
            SetLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
        } else {
            SetLocalScale(ws);
        }
    }
    const bool parentActive = go.parentActiveInHierarchy();
    const bool was = go.activeInHierarchy_;
    const bool now = go.activeSelf_ && parentActive;
    // Only a change of the effective state is reported. The flags go up before ObjectActivated and
    // come down after ObjectDeactivated, so both calls find the object still marked active.
    if (was != now && go.scene_) {
        if (now) {
            go.UpdateActiveInHierarchy(parentActive);
            go.world().ObjectActivated(go);
        } else {
            go.world().ObjectDeactivated(go);
            go.UpdateActiveInHierarchy(parentActive);
        }
    }
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = gameObject().children_;
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return ch[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // "Arm/Hand" takes the first child named Arm, then Hand below it; a second Arm is not tried if
    // the first has no Hand. An empty path returns this transform, and "Arm/" returns Arm.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : t->gameObject().children_)
            if (ch->name() == part) { next = ch->transform_; break; }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const GameObject& go = gameObject();
    const auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    const int from = GetSiblingIndex();
    // The index is the place after the move: A of A, B, C, D sent to 2 gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    // Ownership is moved out first, so erase drops an empty slot and not the object.
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
    // A new version for this transform alone: the pose stays.
    stamp_ = ++g_clock;
    // version() returns worldVersion_ while clean, so the new stamp has to be copied there; a
    // dirty transform picks it up from stamp_.
    if (!dirty_) worldVersion_ = stamp_;
}

void Transform::SetAsLastSibling() {
    GameObject& go = gameObject();
    const auto& list = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

// Detaching from the end leaves the indexes of the remaining children unchanged; each child keeps
// its world pose.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace sky
