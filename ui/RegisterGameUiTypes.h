#pragma once

namespace sky {

class TypeRegistry;

// The user-interface subsystem's reflected classes, with the engine's UI
// toolkit, rendering and animation classes its canvas uses.
void RegisterGameUiTypes(TypeRegistry& registry);

}  // namespace sky
