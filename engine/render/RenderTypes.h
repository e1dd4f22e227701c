#pragma once
// Registers the render components with the type registry (scenes and
// prefabs name them).
namespace sky {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sky
