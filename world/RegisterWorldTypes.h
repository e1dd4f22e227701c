#pragma once

namespace sky {

class TypeRegistry;

// The world subsystem's reflected classes.
void RegisterWorldTypes(TypeRegistry& registry);

}  // namespace sky
