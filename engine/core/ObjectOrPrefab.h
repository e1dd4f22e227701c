#pragma once
// ObjectOrPrefab: a field that names either a scene object of the same file
// or a prefab file, for settings that take "an object placed in the scene or
// a template to copy":
//   null                          none
//   {"ref": 12}                   the object with local id 12 (copies: {"live": n})
//   {"asset": "prefabs/X.json"}   a prefab
// Copies made with Instantiate keep whichever it holds.
#include "engine/core/FieldCodec.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

class GameObject;
class Transform;

class ObjectOrPrefab {
public:
    ObjectOrPrefab() = default;
    explicit ObjectOrPrefab(GameObject* sceneObject);
    explicit ObjectOrPrefab(Ref<Prefab> prefab) : prefab_(std::move(prefab)) {}

    // The scene object (null when a prefab is named, none is, or it was destroyed).
    GameObject* sceneObject() const;
    const Ref<Prefab>& prefab() const { return prefab_; }
    bool isPrefab() const { return static_cast<bool>(prefab_); }
    // Something to show: a live scene object or a prefab.
    explicit operator bool() const { return isPrefab() || sceneObject() != nullptr; }

    // A new copy of the prefab, or of the scene object, at the pose under
    // `parent`; null when there is nothing to copy (failures are logged).
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const;

private:
    friend struct FieldCodec<ObjectOrPrefab>;
    Ref<GameObject> object_;
    Ref<Prefab> prefab_;
};

template <>
struct FieldCodec<ObjectOrPrefab> {
    static bool Read(ObjectOrPrefab& out, const Json& v, LoadContext& ctx);
    static Json Write(const ObjectOrPrefab& v, SaveContext& ctx);
};

}  // namespace sky
