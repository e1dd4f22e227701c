#pragma once

namespace sky {

class TypeRegistry;

// The framework's reflected classes (the engine's core types included).
void RegisterFrameworkTypes(TypeRegistry& registry);

}  // namespace sky
