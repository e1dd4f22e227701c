#pragma once
// Byte images of plain value records.
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace sky {

class CastingHelper final {
public:
    CastingHelper() = delete;

    template <class T>
    static std::vector<std::uint8_t> CastToArray(const T& data) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain value records have a byte image");
        std::vector<std::uint8_t> out(sizeof(T));
        std::memcpy(out.data(), &data, sizeof(T));
        return out;
    }

    // The record read from the start of the array; std::invalid_argument when
    // the array is shorter than the record.
    template <class T>
    static T CastToStruct(std::span<const std::uint8_t> data) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                      "only plain value records have a byte image");
        if (data.size() < sizeof(T))
            throw std::invalid_argument("byte array of " + std::to_string(data.size()) + " bytes is too short for a " +
                                        std::to_string(sizeof(T)) + "-byte record");
        T out{};
        std::memcpy(&out, data.data(), sizeof(T));
        return out;
    }
};

}  // namespace sky
