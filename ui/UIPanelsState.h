#pragma once
// The skills-panel record: which spell sits on which ability slot, and four
// unlock flags of HUD buttons. Copies share the slot dictionary (as the hub
// hands out copies of its state) and copy the flags.
#include <memory>
#include <utility>
#include <vector>

#include "framework/InputType.h"

namespace sky {

// Damage schools (hero subsystem); 32-bit values.
enum class MagicSchool : int;

struct UIPanelsState {
    // Slot -> spell in the order the slots were first added (replacing a
    // value keeps its place); `None` marks an empty slot that has an entry.
    using SpellsOnPanel = std::vector<std::pair<InputType, MagicSchool>>;

    std::shared_ptr<SpellsOnPanel> spellsOnPanel;  // none until the hub makes one
    bool spellsInventoryUnlocked = false;
    bool upgradesUnlocked = false;
    bool theWayUnlocked = false;
    bool buffsHolderUnlocked = false;
};

}  // namespace sky
