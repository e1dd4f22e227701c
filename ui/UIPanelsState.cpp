/*
 * Builds the first-run panel state and converts a state to and from JSON text. FromText parses the
 * text, hands the slot dictionary to ReadSlots and then reads the flags through a table of member
 * pointers. Bad parts are dropped one by one, each with a line in `errors`, while text that is
 * unusable as a whole falls back to StartState. ToText writes the names FromText looks up, so a
 * rename has to be made in both.
 */
#include "ui/UIPanelsState.h"

#include "engine/core/EnumTable.h"
#include "engine/core/JsonReader.h"

namespace sky {
namespace {

// Serves both as the list of accepted keys and as the order in which StartState adds its entries;
// the first one receives Fire.
constexpr InputType kAbilitySlots[] = {InputType::Ability1, InputType::Ability2, InputType::Ability3,
                                       InputType::Ability4, InputType::Ability5, InputType::Ability6,
                                       InputType::Ability7};

bool IsAbilitySlot(InputType t) {
    for (InputType slot : kAbilitySlots)
        if (slot == t) return true;
    return false;
}

void Refuse(std::vector<std::string>* errors, std::string text) {
    // Messages are optional: with a null `errors` the reading goes the same way, just silently.
    if (errors) errors->push_back(std::move(text));
}

// The slot dictionary of a JSON value. An entry whose slot is no ability
// slot or whose value is no school is left out and named in `errors`; the
// others are kept. False only when the value is no object.
bool ReadSlots(const Json& v, UIPanelsState::SpellsOnPanel& out, std::vector<std::string>* errors) {
    if (!v.is_object()) {
        Refuse(errors, "spellsOnPanel: expected an object of slots");
        return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const auto slot = EnumParse<InputType>(it.key());
        // A key can parse as an InputType and still be no ability slot, so both are tested.
        if (!slot || !IsAbilitySlot(*slot)) {
            Refuse(errors, "spellsOnPanel: \"" + it.key() + "\" is no ability slot; left out");
            continue;
        }
        if (!it.value().is_number_integer()) {
            Refuse(errors, "spellsOnPanel: slot \"" + it.key() + "\" needs a school number; left out");
            continue;
        }
        const auto number = it.value().get<long long>();
        const auto school = static_cast<MagicSchool>(static_cast<int>(number));
        // The round trip catches numbers too big for an int: 4294967306 narrows to 10, differs
        // from the original and is refused instead of passing as school 10. The member test then
        // refuses small numbers that no school uses.
        if (number != static_cast<long long>(EnumValue(school)) || !EnumIsMember(school)) {
            Refuse(errors, "spellsOnPanel: slot \"" + it.key() + "\" holds " + std::to_string(number) +
                               ", which is no magic school; left out");
            continue;
        }
        out.emplace_back(*slot, school);
    }
    return true;
}

}  // namespace

UIPanelsState UIPanelsState::StartState() {
    UIPanelsState s;
    // A new dictionary for each call, so changing one start state does not reach another.
    s.spellsOnPanel = std::make_shared<SpellsOnPanel>();
    for (InputType slot : kAbilitySlots) s.spellsOnPanel->emplace_back(slot, MagicSchool::None);
    s.spellsOnPanel->front().second = MagicSchool::Fire;
    return s;
}

std::string UIPanelsState::ToText() const {
    Json j = Json::object();
    if (spellsOnPanel) {
        Json slots = Json::object();
        for (const auto& [slot, school] : *spellsOnPanel) slots[EnumToString(slot)] = EnumValue(school);
        j["spellsOnPanel"] = std::move(slots);
    } else {
        // Null keeps "no dictionary" apart from an empty one: FromText reads null back as no
        // dictionary and {} as an empty one.
        j["spellsOnPanel"] = nullptr;
    }
    j["spellsInventoryUnlocked"] = spellsInventoryUnlocked;
    j["upgradesUnlocked"] = upgradesUnlocked;
    j["theWayUnlocked"] = theWayUnlocked;
    j["buffsHolderUnlocked"] = buffsHolderUnlocked;
    return j.dump();
}

UIPanelsState UIPanelsState::FromText(std::string_view text, std::vector<std::string>* errors) {
    if (text.empty()) return StartState();
    Json j;
    std::string why;
    if (!ParseJsonText(text, j, why)) {
        Refuse(errors, "the text is not JSON (" + why + ")");
        return StartState();
    }
    if (!j.is_object()) {
        Refuse(errors, "the text is not a JSON object");
        return StartState();
    }

    const UIPanelsState start = StartState();
    // Begins from the member defaults, not from `start`, so a missing dictionary stays absent;
    // `start` only replaces one of the wrong type.
    UIPanelsState s;
    if (auto it = j.find("spellsOnPanel"); it != j.end() && !it->is_null()) {
        auto slots = std::make_shared<SpellsOnPanel>();
        if (ReadSlots(*it, *slots, errors)) s.spellsOnPanel = std::move(slots);
        else s.spellsOnPanel = start.spellsOnPanel;
    }
    const std::pair<const char*, bool UIPanelsState::*> flags[] = {
        {"spellsInventoryUnlocked", &UIPanelsState::spellsInventoryUnlocked},
        {"upgradesUnlocked", &UIPanelsState::upgradesUnlocked},
        {"theWayUnlocked", &UIPanelsState::theWayUnlocked},
        {"buffsHolderUnlocked", &UIPanelsState::buffsHolderUnlocked},
    };
    for (const auto& [name, member] : flags) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (it->is_boolean()) s.*member = it->get<bool>();
        else Refuse(errors, std::string(name) + ": expected true or false");
    }
    return s;
}

}  // namespace sky
