#pragma once
// Base of data assets: JSON files under assets/ of the form
//   {"type": "WeaponInfo", "fields": {...}}
// loaded through AssetDatabase, one shared instance per path for the run.
#include <string>

#include "engine/core/Object.h"

namespace sky {

class DataAsset : public Object {
public:
    DataAsset();
    ~DataAsset() override;

    // Path of the file relative to the asset root; empty for assets made in code.
    const std::string& assetPath() const { return assetPath_; }

protected:
    // After the fields were read and references resolved.
    virtual void OnAfterLoad() {}

private:
    friend class DataAssetLoader;
    std::string assetPath_;
};

}  // namespace sky
