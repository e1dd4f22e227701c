#pragma once
// The skills-panel record: which spell sits on which ability slot, and four
// unlock flags of HUD buttons. Copies share the slot dictionary (as the hub
// hands out copies of its state) and copy the flags.
//
// Stored as compact JSON, fields in declaration order, the slots as an
// object keyed by slot name ("Ability1") with school numbers, in slot order:
//   {"spellsOnPanel":{"Ability1":10,"Ability2":0},"spellsInventoryUnlocked":false,...}
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/InputType.h"
#include "hero/MagicSchool.h"

namespace sky {

struct UIPanelsState {
    // Slot -> spell in the order the slots were first added (replacing a
    // value keeps its place); `None` marks an empty slot that has an entry.
    using SpellsOnPanel = std::vector<std::pair<InputType, MagicSchool>>;

    std::shared_ptr<SpellsOnPanel> spellsOnPanel;  // none until the hub makes one
    bool spellsInventoryUnlocked = false;
    bool upgradesUnlocked = false;
    bool theWayUnlocked = false;
    bool buffsHolderUnlocked = false;

    // The state of a first run: Ability1 holds Fire, Ability2 .. 7 nothing,
    // every flag off.
    static UIPanelsState StartState();

    // The stored text.
    std::string ToText() const;

    // Reads a stored text. Empty text gives the start state. Text that does
    // not parse gives the start state; a member of the wrong type leaves that
    // field at its start value; a slot that is no ability slot, or a slot
    // whose value is no school, is left out and the other slots are kept.
    // Each refusal is named in `errors` (one line per refused field, slot or
    // for the whole text). A missing member keeps its default (no
    // dictionary, false); other members are ignored.
    static UIPanelsState FromText(std::string_view text, std::vector<std::string>* errors = nullptr);
};

}  // namespace sky
