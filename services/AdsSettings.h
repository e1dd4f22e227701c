#pragma once
// The ad-mediation key and the ad unit ids, an authored settings asset so
// a build can carry its own values; the repository holds placeholders.
// The values are never logged: a value of the wrong form is reported by
// its field name only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AdsSettings : public DataAsset {
public:
    static constexpr std::size_t kKeyLength = 86;
    static constexpr std::size_t kUnitIdLength = 16;

    // 86 characters of the URL-safe base64 alphabet; held, never passed to the SDK.
    std::string applovinKey;
    // 16 lowercase hexadecimal digits each.
    std::string interstitialApplovinId;
    std::string rewardedApplovinId;
    std::string bannerApplovinId;

    static void Describe(TypeBuilder<AdsSettings>& t);

    static bool IsValidKey(std::string_view key);
    static bool IsValidUnitId(std::string_view id);
    // Names of the fields whose values have the wrong form.
    std::vector<std::string> InvalidFields() const;

protected:
    void OnAfterLoad() override;
};

}  // namespace sky
