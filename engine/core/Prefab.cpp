/*
 * Keeps the parsed JSON and takes the asset's name from the root's "name" if that is a string.
 */
#include "engine/core/Prefab.h"

namespace sky {

Prefab::Prefab(std::string assetPath, Json root) : assetPath_(std::move(assetPath)), root_(std::move(root)) {
    if (root_.is_object() && root_.contains("name") && root_["name"].is_string())
        SetName(root_["name"].get<std::string>());
}

Prefab::~Prefab() = default;

}  // namespace sky
