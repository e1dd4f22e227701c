#pragma once

namespace sky {

class TypeRegistry;

// The framework's input, on-screen control, sound, pause and visual
// behaviour classes. Their fields name engine types (rect transforms,
// audio clips and sources, mixers, cameras, textures): the engine modules
// register those with their own functions.
void RegisterFrameworkIoTypes(TypeRegistry& registry);

}  // namespace sky
