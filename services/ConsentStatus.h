#pragma once
// The consent the player gave, for the services that must respect it.
// When the consent plug-in settled consent in this run (its form was
// closed, or the request failed for a player stored as European), the
// plug-in's stored choice decides: only an acceptance is consent; a form
// declined or closed without a choice is none. Otherwise the privacy
// screen decides: "PlayerConsent" 1, now or in an earlier run.
#include <optional>

#include "sdk/consent/DrovikCmp.h"

namespace sky {

class ConsentStatus {
public:
    ConsentStatus() = delete;

    static bool HasConsent();
    // Main thread: the plug-in's choice, as it reported it in this run.
    static void RecordPluginChoice(ConsentChoice choice);
    static std::optional<ConsentChoice> pluginChoice();
    static void ResetForTesting();
};

}  // namespace sky
