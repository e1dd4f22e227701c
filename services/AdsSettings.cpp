/*
 * Checks the form of the authored ad values after loading and logs the fields that fail. Nothing
 * is corrected or cleared, so a badly formed value stays in place.
 */
#include "services/AdsSettings.h"

#include "engine/log/Log.h"

namespace sky {

void AdsSettings::Describe(TypeBuilder<AdsSettings>& t) {
    t.Base<DataAsset>();
    t.Field("applovinKey", &AdsSettings::applovinKey);
    t.Field("interstitialApplovinId", &AdsSettings::interstitialApplovinId);
    t.Field("rewardedApplovinId", &AdsSettings::rewardedApplovinId);
    t.Field("bannerApplovinId", &AdsSettings::bannerApplovinId);
}

bool AdsSettings::IsValidKey(std::string_view key) {
    // The length is tested first, so an empty key fails without reaching the loop.
    if (key.size() != kKeyLength) return false;
    for (char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Upper-case digits are rejected: 16 characters with one 'F' fail, and so do 15 valid ones.
bool AdsSettings::IsValidUnitId(std::string_view id) {
    if (id.size() != kUnitIdLength) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Returns names in declaration order; an empty result means every value passed.
std::vector<std::string> AdsSettings::InvalidFields() const {
    std::vector<std::string> out;
    if (!IsValidKey(applovinKey)) out.emplace_back("applovinKey");
    if (!IsValidUnitId(interstitialApplovinId)) out.emplace_back("interstitialApplovinId");
    if (!IsValidUnitId(rewardedApplovinId)) out.emplace_back("rewardedApplovinId");
    if (!IsValidUnitId(bannerApplovinId)) out.emplace_back("bannerApplovinId");
    return out;
}

void AdsSettings::OnAfterLoad() {
    for (const std::string& field : InvalidFields())
        Log::Error("ad settings: {} does not have the expected form", field);
}

}  // namespace sky
