#pragma once
// Registers the UI toolkit's component types for scenes and prefabs.
namespace sky {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sky
