#pragma once
// A fingerprint of the game's state for comparing runs: every live object's
// name, active state and local pose in hierarchy order (every scene, the
// persistent one included), the hero's and each bot's health, the player's
// save record as the game holds it (currencies, experience, level) and the
// stored quest progress, and the state of the shared random generator.
// Floats enter with their exact bits.
#include <cstdint>
#include <string>

namespace sky {

class World;

// One line per entry, readable for finding where two runs part.
std::string GameStateText(const World& world);
// 64-bit FNV-1a of GameStateText.
std::uint64_t GameStateHash(const World& world);

}  // namespace sky
