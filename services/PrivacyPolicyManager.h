#pragma once
// The game's own fallback privacy screen of the consent scene: a short
// text, a button that opens the privacy-policy page and an accept button.
// Acceptance is stored in "PlayerConsent" and not asked again. Then, or
// when the consent was given before, "LoadingScene" replaces the scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AsyncOperation;
class GameObject;
class PrivacyPolicySettings;
class Text;

class PrivacyPolicyManager : public MonoBehaviour {
public:
    static constexpr std::string_view NextSceneName = "LoadingScene";
    static constexpr std::string_view Message =
        "Before playing our game first confirm you have read and accepted our privacy policy";

    Ref<PrivacyPolicySettings> settings;  // holds policyLink
    Ref<GameObject> header;
    Ref<GameObject> acceptButton;
    Ref<GameObject> showPrivacyPolicy;
    Ref<Text> text;
    std::vector<Ref<GameObject>> consentGOs;  // shown while consent is pending
    std::vector<Ref<GameObject>> locadingGOs;  // shown while the next scene loads

    static void Describe(TypeBuilder<PrivacyPolicyManager>& t);

    void Init();
    // Loads "LoadingScene" as the only scene (once).
    void LoadMainScene();
    // The policy-link button: opens the page when its address is https.
    void ShowPrivatePolicyClicked();
    // The accept button.
    void AcceptButtonClicked();

    const std::string& policyLink() const;
    bool loadRequested() const { return loading_ != nullptr; }

private:
    void SetConsentGOsActive(bool isActive);

    std::shared_ptr<AsyncOperation> loading_;
};

}  // namespace sky
