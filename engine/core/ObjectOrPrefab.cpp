/*
 * Copies, reads and writes a field that holds a scene object or a prefab, with a live prefab
 * taking precedence over the object.
 */
#include "engine/core/ObjectOrPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/RefCodec.h"

namespace sky {

ObjectOrPrefab::ObjectOrPrefab(GameObject* sceneObject) : object_(sceneObject) {}

GameObject* ObjectOrPrefab::sceneObject() const { return prefab_ ? nullptr : object_.Get(); }

GameObject* ObjectOrPrefab::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
    if (prefab_) return detail::InstantiatePrefab(prefab_, detail::At(position, rotation, parent));
    if (GameObject* original = object_.Get()) return detail::InstantiateObject(*original, detail::At(position, rotation, parent));
    return nullptr;
}

bool FieldCodec<ObjectOrPrefab>::Read(ObjectOrPrefab& out, const Json& v, LoadContext& ctx) {
    // Cleared first, so a field read twice cannot keep its former prefab beside a new object.
    out = ObjectOrPrefab();
    if (v.is_object() && v.contains("asset")) return detail::ReadPrefabTemplate(v, ctx, out.prefab_);
    // A {"ref": id} is assigned later through the captured reference, so `out` must stay at its
    // address until the context runs its deferred steps.
    return detail::ReadRef(v, ctx, typeid(GameObject), &detail::RefFits<GameObject>,
                           [&out](Object* o) { out.object_ = Ref<GameObject>(dynamic_cast<GameObject*>(o)); });
}

Json FieldCodec<ObjectOrPrefab>::Write(const ObjectOrPrefab& v, SaveContext& ctx) {
    // A destroyed prefab tests false here, and the object handle is written instead.
    if (v.prefab_) return detail::WritePrefabTemplate(v.prefab_);
    return detail::WriteRef(v.object_.Get(), ctx);
}

}  // namespace sky
