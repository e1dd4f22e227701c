#pragma once

namespace sky {

class TypeRegistry;

// The hero subsystem's reflected classes.
void RegisterHeroTypes(TypeRegistry& registry);

}  // namespace sky
