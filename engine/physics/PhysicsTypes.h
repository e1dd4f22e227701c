#pragma once
// Registers the physics components for scenes and prefabs.
namespace sky {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sky
