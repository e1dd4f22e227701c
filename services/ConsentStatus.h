#pragma once
// The consent the consent scene settled in this run, for the services that
// must respect it: the player accepted the privacy policy ("PlayerConsent"
// 1, now or in an earlier run) or dismissed the consent plug-in's form
// without an error in this run. Anything else is no consent.
namespace sky {

class ConsentStatus {
public:
    ConsentStatus() = delete;

    static bool HasConsent();
    // Main thread: the consent plug-in's form was closed in this run.
    static void RecordFormDismissed(bool withoutError);
    static bool formDismissedWithoutError();
    static void ResetForTesting();
};

}  // namespace sky
