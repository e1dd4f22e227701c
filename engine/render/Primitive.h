#pragma once
// CreatePrimitive: a new object with a MeshFilter holding the shared
// primitive mesh and a MeshRenderer with the default "Lit" material (no
// collider: physics adds its own).
#include <string>

#include "engine/render/Mesh.h"

namespace sky {

class GameObject;
class Transform;

GameObject& CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

}  // namespace sky
