#pragma once
// Reads the axes table:
//   {"axes": [
//     {"name": "HorizontalMove", "descriptiveName": "...", "type": "KeyOrMouseButton",
//      "positiveButton": "D", "negativeButton": "A",
//      "altPositiveButton": "RightArrow", "altNegativeButton": "LeftArrow",
//      "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true, "invert": false},
//     {"name": "Mouse X", "type": "MouseMovement", "axis": "X", "sensitivity": 0.1}
//   ]}
// Only "name" is required; "type" defaults to KeyOrMouseButton, buttons to
// none, gravity and sensitivity to 1000 (instant), dead to 0, snap and invert
// to false. Keys are KeyCode member names; mouse axes are X, Y or Wheel.
// Unknown keys, bad values and out-of-range numbers are errors naming the
// file and the JSON path.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "engine/input/InputAxis.h"

namespace sky {

class InputAxisFile {
public:
    static bool Parse(const nlohmann::ordered_json& json, LoadContext& ctx, std::vector<InputAxis>& out);
    // On failure returns false, sets `error` and leaves `out` untouched.
    static bool Load(const std::filesystem::path& file, std::vector<InputAxis>& out, std::string& error);
};

}  // namespace sky
