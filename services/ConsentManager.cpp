/*
 * Turns consent callbacks into main-thread work that ends in loading the main scene or opening the
 * privacy screen. Start builds the proxy, hands it three handlers and then sends the request. Each
 * answer is wrapped as an action in tasks, which Update takes out in arrival order. ShutDownProxy
 * must run before this object goes, because the handlers hold a bare pointer to it.
 */
#include "services/ConsentManager.h"

#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PlayerPrefsKeys.h"
#include "sdk/consent/ScreenSleep.h"
#include "services/ConsentManagerAndroid.h"
#include "services/ConsentStatus.h"
#include "services/PrivacyPolicyManager.h"

namespace sky {

ConsentManager::ConsentManager() : tasks(std::make_shared<ConcurrentQueue<Action>>()) {}

ConsentManager::~ConsentManager() { ShutDownProxy(); }

void ConsentManager::Describe(TypeBuilder<ConsentManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("privacyPolicyManager", &ConsentManager::privacyPolicyManager);
}

void ConsentManager::Start() {
    if (!privacyPolicyManager) Log::Error("ConsentManager: no privacy screen is set; consent cannot be settled");
    ScreenSleep::SetSleepTimeout(ScreenSleep::NeverSleep);
    consentManagerAndroid_ = std::make_unique<ConsentManagerAndroid>();
    // The handlers must be in place before RequestConsentInfo below, since a plug-in that answers
    // at once would otherwise find none and its answer would be lost.
    consentManagerAndroid_->Init([this](bool available) { OnConsentInfoUpdateSuccess(available); },
                                 [this](std::string message) { OnConsentInfoUpdateFailure(message); },
                                 [this](std::string message) { OnConsentFormDismissed(message); });
    if (!consentManagerAndroid_->isValid()) {
        // Without the plug-in the request counts as failed: the stored answer decides.
        Log::Error("consent plug-in unavailable: {}", consentManagerAndroid_->error());
        // Called directly here, yet it still only queues its action, so the outcome is decided in
        // a later Update as with a real failure.
        OnConsentInfoUpdateFailure(consentManagerAndroid_->error());
        return;
    }
    RequestConsentInfo();
}

void ConsentManager::Update() {
    // TryDequeue has released the queue's lock by the time the action runs, so an action may queue
    // another one without deadlock.
    if (std::optional<Action> action = tasks->TryDequeue()) (*action)();
}

void ConsentManager::OnDestroy() { ShutDownProxy(); }

void ConsentManager::ShutDownProxy() {
    // Both OnDestroy and the destructor come here; the null check makes the second call do
    // nothing.
    if (!consentManagerAndroid_) return;
    consentManagerAndroid_->Disconnect();  // no handler runs from here on
    consentManagerAndroid_.reset();
}

void ConsentManager::Run(Action runnable) { tasks->Enqueue(std::move(runnable)); }

void ConsentManager::RequestConsentInfo() {
    Log::Info("RequestConsentInfo");
    consentManagerAndroid_->RequestConsentInfo();
}

void ConsentManager::LoadAndShowConsentFormIfRequired() {
    if (consentManagerAndroid_) consentManagerAndroid_->LoadAndShowConsentFormIfRequired();
}

void ConsentManager::OnConsentInfoUpdateSuccess(bool isConsentFormAvailable) {
    Log::Info("OnConsentInfoUpdateSuccess");
    Log::Info("IsConsentFormAvailable = {}", isConsentFormAvailable ? "True" : "False");
    if (isConsentFormAvailable) {
        // Queued before the form is requested. Even if the form is dismissed at once, the
        // dismissal action stands behind this one, so 1 is stored before the main scene loads.
        Run([] { PlayerPrefs::SetInt(PlayerPrefsKeys::EuropeanUserKey, 1); });
        LoadAndShowConsentFormIfRequired();
    } else {
        const Ref<PrivacyPolicyManager> screen = privacyPolicyManager;
        Run([screen] {
            PlayerPrefs::SetInt(PlayerPrefsKeys::EuropeanUserKey, 0);
            if (PrivacyPolicyManager* p = screen.Get()) p->Init();
        });
    }
}

void ConsentManager::OnConsentInfoUpdateFailure(const std::string& formErrorMessage) {
    Log::Info("OnConsentInfoUpdateFailure");
    Log::Warning("{}", formErrorMessage);
    Run([this] {
        PrivacyPolicyManager* p = privacyPolicyManager.Get();
        if (!p) return;
        // A player with no stored value reads as 0 and gets the privacy screen.
        if (PlayerPrefs::GetInt(PlayerPrefsKeys::EuropeanUserKey, 0) == 1) {
            RecordPluginChoice();  // what the player chose in an earlier run
            p->LoadMainScene();
        } else {
            p->Init();
        }
    });
}

void ConsentManager::OnConsentFormDismissed(const std::string& formErrorMessage) {
    Log::Info("OnConsentFormDismissed");
    if (!formErrorMessage.empty()) Log::Warning("{}", formErrorMessage);
    Run([this] {
        // The choice is recorded before the scene change, so code in the next scene already sees
        // it through ConsentStatus. A dismissal with an error message takes the same path.
        RecordPluginChoice();
        if (PrivacyPolicyManager* p = privacyPolicyManager.Get()) p->LoadMainScene();
    });
}

void ConsentManager::RecordPluginChoice() {
    // With no proxy, None is recorded, which HasConsent treats as no consent.
    ConsentStatus::RecordPluginChoice(consentManagerAndroid_ ? consentManagerAndroid_->GetConsentChoice()
                                                             : ConsentChoice::None);
}

}  // namespace sky
