/*
 * Builds an object named after its primitive type; the material is assigned as shared, so
 * Renderer::material() copies it on first access.
 */
#include "engine/render/Primitive.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace sky {

GameObject& CreatePrimitive(PrimitiveType type, Transform* parent) {
    GameObject& go = GameObject::Create(std::string(EnumName(type)), parent);
    go.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Primitive(type));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Default());
    return go;
}

}  // namespace sky
