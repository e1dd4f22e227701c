#pragma once
// The privacy-policy page of the consent scene, an authored settings asset.
// Only an https address is ever opened.
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PrivacyPolicySettings : public DataAsset {
public:
    std::string policyLink;

    static void Describe(TypeBuilder<PrivacyPolicySettings>& t) {
        t.Base<DataAsset>();
        t.Field("policyLink", &PrivacyPolicySettings::policyLink);
    }

protected:
    void OnAfterLoad() override;
};

}  // namespace sky
