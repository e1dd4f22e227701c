#pragma once
// Settles the player's consent in the first scene. Through its proxy of the
// maker's consent plug-in it asks for the player's consent information,
// lets the plug-in show its form when the player needs one, and stores in
// "EuropeanUser" whether that was so. The plug-in answers on its own
// thread; there the handlers only log, make the one direct form request
// and queue their work, which the main thread runs one action per frame.
// Routes to "LoadingScene": the form is dismissed; no form and the privacy
// screen is (or was) accepted; the request fails for a player stored as
// European (else the privacy screen decides). On the two routes the plug-in
// settles, the player's choice it stored goes to ConsentStatus first.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "services/ConcurrentQueue.h"

namespace sky {

class PrivacyPolicyManager;

class ConsentManager : public MonoBehaviour {
public:
    class ConsentManagerAndroid;  // the plug-in proxy (services/ConsentManagerAndroid.h)
    using Action = std::function<void()>;

    Ref<PrivacyPolicyManager> privacyPolicyManager;  // the fallback screen (authored)

    ConsentManager();
    ~ConsentManager() override;

    static void Describe(TypeBuilder<ConsentManager>& t);

    // Actions waiting for the main thread.
    std::size_t pendingTasks() const { return tasks->Count(); }
    ConsentManagerAndroid* consentManagerAndroid() const { return consentManagerAndroid_.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Run(Action runnable);
    void RequestConsentInfo();
    void LoadAndShowConsentFormIfRequired();
    // Called on the plug-in's thread.
    void OnConsentInfoUpdateSuccess(bool isConsentFormAvailable);
    void OnConsentInfoUpdateFailure(const std::string& formErrorMessage);
    void OnConsentFormDismissed(const std::string& formErrorMessage);
    // Main thread.
    void RecordPluginChoice();
    void ShutDownProxy();

    const std::shared_ptr<ConcurrentQueue<Action>> tasks;
    std::unique_ptr<ConsentManagerAndroid> consentManagerAndroid_;
};

}  // namespace sky
