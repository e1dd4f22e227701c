#pragma once
// Registers the animation module's classes and authored records.
namespace sky {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace sky
