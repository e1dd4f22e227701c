#pragma once

namespace sky {

class TypeRegistry;

// The user-interface subsystem's reflected classes (the engine's UI toolkit included).
void RegisterGameUiTypes(TypeRegistry& registry);

}  // namespace sky
