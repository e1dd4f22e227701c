/*
 * Checks the policy link when the asset loads; a bad one is logged and left unchanged.
 */
#include "services/PrivacyPolicySettings.h"

#include "engine/log/Log.h"
#include "sdk/consent/UrlLauncher.h"

namespace sky {

void PrivacyPolicySettings::OnAfterLoad() {
    if (!UrlLauncher::IsHttpsUrl(policyLink))
        Log::Error("privacy settings {}: policyLink is not an https address; it will not be opened", assetPath());
}

}  // namespace sky
