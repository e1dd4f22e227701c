#pragma once
// JSON values that broke the loaders: numbers beyond the range of a double
// and nesting far past the readers' limit. A loader test puts each where its
// document expects a value and asserts the error names the file and the
// line and column, and that nothing was loaded.
#include <string>
#include <vector>

namespace sky::test {

struct BrokenValue {
    const char* name;
    std::string json;     // a JSON value
    const char* message;  // fragment of the reader's error
};

inline std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

inline std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\": ";
    s += "0";
    s += std::string(depth, '}');
    return s;
}

inline std::vector<BrokenValue> BrokenValues() {
    return {
        {"HugeNumber", "1e400", "invalid JSON: number 1e400 is out of range"},
        {"HugeNegativeNumber", "-1e400", "invalid JSON: number -1e400 is out of range"},
        {"HugeWholeNumber", "1" + std::string(400, '0'), "invalid JSON: number 10000000000000000000... is out of range"},
        {"DeepArrays", NestedArrays(100000), "nested deeper than 256 levels"},
        {"DeepObjects", NestedObjects(100000), "nested deeper than 256 levels"},
    };
}

}  // namespace sky::test
