#pragma once
// An ad revenue entry for the attribution service; fields in the order
// they are reported.
#include <string>

namespace sky {

struct AdRevenueEntry {
    std::string mediationPlatform;
    std::string currency;
    double revenue = 0.0;
    std::string adUnitId;
    std::string adUnitName;
    std::string adType;
    std::string revenuePrecision;
    std::string networkName;

    bool operator==(const AdRevenueEntry& other) const = default;
};

}  // namespace sky
