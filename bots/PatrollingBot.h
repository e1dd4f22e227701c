#pragma once
// The bot actor of every enemy and civilian. First cut: the members the game
// flow and the hub use (title, drop table, death test, speech bubble and
// victory gesture); the bot subsystem completes it in place with health,
// states, debuffs, telekinesis and the hit contract.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class DropInfo;

class PatrollingBot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PatrollingBot>& t);

    std::string title;          // the bot's title (quest events, the hero's kill log)
    float currentHealth = 1.0f;
    Ref<DropInfo> dropInfo;     // thrown at the bot's position when it dies

    bool IsDead() const { return currentHealth <= 0.0f; }
    // Switches the dialogue canvas on or off with the text; nothing without one.
    virtual void ShowDialog(bool shown, const std::string& text);
    // Plays the victory animation.
    virtual void ShowVictory();
};

}  // namespace sky
