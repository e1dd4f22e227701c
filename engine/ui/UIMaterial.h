#pragma once
// The drawing state a Graphic asks for: named integer properties, of which
// the toolkit reads "_StencilComp" (a compare function: 3 equal, the
// default inside masks; 6 not equal; 8 always). A graphic overrides
// Graphic::GetMaterialForRendering to change them (e.g. a cut-out that draws
// only outside its parent mask).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

enum class CompareFunction { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5,
                             NotEqual = 6, GreaterEqual = 7, Always = 8 };

class UIMaterial {
public:
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name, int fallback = 0) const;
    bool HasProperty(std::string_view name) const;

    CompareFunction stencilComparison() const {
        return static_cast<CompareFunction>(GetInt("_StencilComp", static_cast<int>(CompareFunction::Equal)));
    }

private:
    std::vector<std::pair<std::string, int>> ints_;
};

}  // namespace sky
