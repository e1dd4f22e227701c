#pragma once
namespace sky {

class TypeRegistry;

// The services' classes, with the engine and framework types their scenes use.
void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace sky
