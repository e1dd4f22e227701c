/*
 * Defines the data asset base's constructor and destructor out of line.
 */
#include "engine/core/DataAsset.h"

namespace sky {

DataAsset::DataAsset() = default;
DataAsset::~DataAsset() = default;

}  // namespace sky
