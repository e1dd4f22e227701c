#pragma once

namespace sky {

class TypeRegistry;

// The bot subsystem's reflected classes.
void RegisterBotsTypes(TypeRegistry& registry);

}  // namespace sky
