#pragma once

namespace sky {

class TypeRegistry;

// The game flow's reflected classes.
void RegisterFlowTypes(TypeRegistry& registry);

}  // namespace sky
