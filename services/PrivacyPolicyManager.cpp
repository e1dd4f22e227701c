/*
 * Init reads the stored consent and either goes straight to LoadMainScene or shows the policy
 * controls and waits for a button. AcceptButtonClicked stores the consent and joins the same path,
 * while ShowPrivatePolicyClicked leaves both consent and scene as they are. SetConsentGOsActive
 * switches the two object lists in opposite directions, and loading_ remembers the load in
 * progress.
 */
#include "services/PrivacyPolicyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/PlayerPrefsKeys.h"
#include "sdk/consent/UrlLauncher.h"
#include "services/PrivacyPolicySettings.h"

namespace sky {

void PrivacyPolicyManager::Describe(TypeBuilder<PrivacyPolicyManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("settings", &PrivacyPolicyManager::settings);
    t.Field("header", &PrivacyPolicyManager::header);
    t.Field("acceptButton", &PrivacyPolicyManager::acceptButton);
    t.Field("showPrivacyPolicy", &PrivacyPolicyManager::showPrivacyPolicy);
    t.Field("text", &PrivacyPolicyManager::text);
    t.Field("consentGOs", &PrivacyPolicyManager::consentGOs);
    t.Field("locadingGOs", &PrivacyPolicyManager::locadingGOs);
    t.Method("Init", &PrivacyPolicyManager::Init);
    t.Method("LoadMainScene", &PrivacyPolicyManager::LoadMainScene);
    t.Method("ShowPrivatePolicyClicked", &PrivacyPolicyManager::ShowPrivatePolicyClicked);
    t.Method("AcceptButtonClicked", &PrivacyPolicyManager::AcceptButtonClicked);
}

// The result is a reference, so the fallback for unset settings has to be static; a local string
// would be gone before the caller reads it.
const std::string& PrivacyPolicyManager::policyLink() const {
    static const std::string kNone;
    return settings ? settings->policyLink : kNone;
}

void PrivacyPolicyManager::Init() {
    // A missing key reads as 0, and any stored value other than 1 also counts as not consented.
    const bool consented = PlayerPrefs::GetInt(PlayerPrefsKeys::ConsentPrefsKey, 0) == 1;
    SetConsentGOsActive(consented);
    if (consented) {
        LoadMainScene();
        return;
    }
    for (const Ref<GameObject>& go : {header, acceptButton, showPrivacyPolicy})
        if (GameObject* g = go.Get()) g->SetActive(true);
    if (Text* t = text.Get()) t->SetText(std::string(Message));
}

void PrivacyPolicyManager::LoadMainScene() {
    // Every route ends here: the scene is replaced once (a failed load may be retried).
    if (loading_ && !loading_->failed()) return;
    // Keeping the operation makes a second press of the accept button return early above, and it
    // is what loadRequested() reports.
    loading_ = world().System<SceneManager>().LoadSceneAsync(NextSceneName, LoadSceneMode::Single);
}

void PrivacyPolicyManager::ShowPrivatePolicyClicked() {
    const std::string& link = policyLink();
    if (!UrlLauncher::IsHttpsUrl(link)) {
        Log::Warning("the privacy-policy address is not an https address; it is not opened");
        return;
    }
    UrlLauncher::OpenURL(link);
}

void PrivacyPolicyManager::AcceptButtonClicked() {
    // The consent is stored and saved before the load is requested, so a failed load does not lose
    // the answer.
    PlayerPrefs::SetInt(PlayerPrefsKeys::ConsentPrefsKey, 1);
    PlayerPrefs::Save();
    SetConsentGOsActive(true);
    LoadMainScene();
}

// The argument means that consent is given: true hides consentGOs and shows locadingGOs, false
// does the reverse. Unset entries are skipped.
void PrivacyPolicyManager::SetConsentGOsActive(bool isActive) {
    for (const Ref<GameObject>& go : consentGOs)
        if (GameObject* g = go.Get()) g->SetActive(!isActive);
    for (const Ref<GameObject>& go : locadingGOs)
        if (GameObject* g = go.Get()) g->SetActive(isActive);
}

}  // namespace sky
