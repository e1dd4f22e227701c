#pragma once
// Transform: position, rotation and scale in a parent's space. The hierarchy
// itself (parent, children, sibling order) is owned by the GameObjects.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

enum class Space { World, Self };

class Transform;

// Hears when a transform's world pose changes (its own change or an
// ancestor's), so an index of positions can follow moves without polling.
// Called inside the change: it must not change transforms itself.
class TransformWatcher {
public:
    virtual void OnTransformMoved(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const;
    Transform& root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // child path "a/b"
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    void DetachChildren();

    // Grows on every change of this transform or an ancestor; physics and
    // rendering use it to notice moves made by code. Values come from one
    // clock shared by all transforms: compare them, do not count them.
    std::uint64_t version() const;

    // One watcher per transform (null: none); a second one replaces the
    // first. The watcher must clear itself before it dies.
    void SetWatcher(TransformWatcher* watcher);
    TransformWatcher* watcher() const { return watcher_; }
    // A second slot, for the engine's own systems (physics follows the
    // transforms of its colliders and bodies through it), so game code and
    // an engine system can watch the same transform.
    void SetSystemWatcher(TransformWatcher* watcher);
    TransformWatcher* systemWatcher() const { return systemWatcher_; }

protected:
    // This transform's local pose or parent changed: stamps a new version,
    // calls OnTransformChanged and tells the watchers of the subtree.
    void MarkDirty();
    // Called on this transform's own changes (not an ancestor's).
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    void EnsureWorld() const;
    void AncestorMoved();
    void MarkChildren(bool childrenDirty);
    void Notify();
    void FlagWatchedUp();

    // World caches are invalidated lazily: a dirty transform's descendants
    // are all dirty too, so a change stops walking at a child already dirty.
    // Only branches that may hold watchers are walked further, to tell them.

    // What a walk reads first, together.
    mutable bool dirty_ = true;
    // Some transform of this subtree may have a watcher (false: none has).
    // Set up the ancestors when a watcher is set; cleared by walks.
    bool watchedBelow_ = false;
    TransformWatcher* watcher_ = nullptr;
    TransformWatcher* systemWatcher_ = nullptr;
    std::uint64_t stamp_ = 0;                  // clock at this transform's own last change
    mutable std::uint64_t worldVersion_ = 0;   // version() while clean

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();

    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 worldScale_ = Vector3::one();
};

}  // namespace sky
