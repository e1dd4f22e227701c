#pragma once
// The maker's consent plug-in, as the platform bridge knows it: the class,
// its callback interface, its methods and callbacks, and the stand-in that
// desktop builds and tests install on the bridge.
//
// The class "com.drovik.cmp.DrovikCmp" is created through its static
// constructor method "<init>" with two arguments, the current activity and
// an object of class "com.drovik.cmp.DrovikCmpCallback" (the callback
// proxy). Its methods take no arguments and, but for "getConsentChoice",
// return nothing; each answer arrives later on the plug-in's own thread as a call of the proxy's
// methods: exactly one of the two info callbacks after "requestConsentInfo",
// and the dismissal callback after "loadAndShowConsentFormIfRequired" (at
// once when no form has to be shown; its message empty when nothing went
// wrong). The plug-in keeps the player's choice on its form, which
// "getConsentChoice" returns at once.
//
// The stand-in answers on its own thread (StandInThread): on the game clock
// in headless runs and tests, its delays counting game seconds; in real time
// in window builds.
#include <string>
#include <string_view>

namespace sky {

class NativeBridge;

namespace drovik_cmp {
inline constexpr std::string_view kClass = "com.drovik.cmp.DrovikCmp";
inline constexpr std::string_view kCallbackInterface = "com.drovik.cmp.DrovikCmpCallback";
inline constexpr std::string_view kConstructor = "<init>";
inline constexpr std::string_view kRequestConsentInfo = "requestConsentInfo";
inline constexpr std::string_view kLoadAndShowConsentFormIfRequired = "loadAndShowConsentFormIfRequired";
inline constexpr std::string_view kResetConsentState = "resetConsentState";
// Returns the stored choice as an int: 0 none, 1 accepted, 2 declined.
inline constexpr std::string_view kGetConsentChoice = "getConsentChoice";
inline constexpr std::string_view kOnConsentInfoUpdateSuccess = "OnConsentInfoUpdateSuccess";  // (bool isConsentFormAvailable)
inline constexpr std::string_view kOnConsentInfoUpdateFailure = "OnConsentInfoUpdateFailure";  // (string formErrorMessage)
inline constexpr std::string_view kOnConsentFormDismissed = "OnConsentFormDismissed";          // (string formErrorMessage)
}  // namespace drovik_cmp

enum class ConsentInfoOutcome { Success, Failure };

// The player's choice on the consent form. None: never asked, or the form
// was closed without a choice.
enum class ConsentChoice { None = 0, Accepted = 1, Declined = 2 };

// What the stand-in answers.
struct DrovikCmpScript {
    ConsentInfoOutcome infoOutcome = ConsentInfoOutcome::Success;
    bool formAvailable = false;                 // with Success
    std::string failureMessage = "Consent information is unavailable";  // with Failure
    // Of the form's dismissal; empty: no error. A form that fails to show
    // leaves the stored choice as it was.
    std::string dismissMessage;
    ConsentChoice formChoice = ConsentChoice::Accepted;  // what the player picks on the form
    ConsentChoice earlierChoice = ConsentChoice::None;   // stored from an earlier run
    float infoDelay = 0.0f;  // seconds before the info callback
    float formDelay = 0.0f;  // seconds the form stays open before the dismissal callback
};

// Defines the plug-in class on the bridge with the stand-in behind it
// (replacing a class of that name).
void InstallDrovikCmp(NativeBridge& bridge, DrovikCmpScript script);
// Installs the desktop stand-in (a player who needs no form) when the
// platform has no plug-in class.
void EnsureDrovikCmpInstalled(NativeBridge& bridge);

}  // namespace sky
