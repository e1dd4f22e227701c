#pragma once
// A prefab asset: the parsed JSON of one object tree, in the scene object
// format (see docs/content.md). Instantiate builds live copies from it; its
// content is checked when a copy is built.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class Prefab : public Object {
public:
    Prefab(std::string assetPath, Json root);
    ~Prefab() override;

    const std::string& assetPath() const { return assetPath_; }
    const Json& root() const { return root_; }

private:
    std::string assetPath_;
    Json root_;
};

}  // namespace sky
