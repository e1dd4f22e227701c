#pragma once
// Random picks, shuffles, distance sorting, distances and short texts for
// numbers and times. List picks and shuffles draw from the class's own
// generator (created on first use from the engine's generator, so a fixed
// engine seed fixes it too); the weighted pick draws from the engine's generator.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/SeededRandom.h"
#include "engine/math/Vector3.h"

namespace sky {

class MathHelper final {
public:
    MathHelper() = delete;

    // The element at an index drawn in [0, count); std::out_of_range for an empty list.
    template <class List>
        requires requires(const List& l) { l[0]; l.size(); typename List::value_type; } &&
                 (!requires { typename List::mapped_type; })
    static typename List::value_type GetRandomElement(const List& list) {
        if (list.size() == 0) throw std::out_of_range("GetRandomElement of an empty list");
        return list[static_cast<std::size_t>(Rng().Next(static_cast<int>(list.size())))];
    }

    // Weighted pick: r in [0, total] (both ends included) from the engine's
    // generator; the first entry, in the table's order, whose running sum
    // reaches r. The first key when none does; the default for an empty table.
    template <class Dict>
        requires requires { typename Dict::mapped_type; }
    static typename Dict::key_type GetRandomElement(const Dict& dictWithChances) {
        float total = 0.0f;
        for (const auto& [k, w] : dictWithChances) total += static_cast<float>(w);
        const float r = Random::Range(0.0f, total);
        float sum = 0.0f;
        for (const auto& [k, w] : dictWithChances) {
            sum += static_cast<float>(w);
            if (r <= sum) return k;
        }
        if (dictWithChances.empty()) return typename Dict::key_type{};
        return dictWithChances.begin()->first;
    }

    // Fisher-Yates from the last position down.
    template <class List>
    static void Shuffle(List& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Rng().Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // Nearest first by the distance from `from` to each component's position
    // (elements are component pointers or handles).
    template <class List>
    static void SortByDistance(List& list, const Vector3& from) {
        std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            return Vector3::Distance(from, a->transform().position()) <
                   Vector3::Distance(from, b->transform().position());
        });
    }

    // Appends each item the list does not hold yet (items appended earlier in
    // the same call included).
    template <class List, class Seq>
    static void AddUnique(List& self, const Seq& items) {
        for (const auto& item : items)
            if (std::find(self.begin(), self.end(), item) == self.end()) self.push_back(item);
    }

    static float Distance(const Transform& from, const Transform& to);
    static float Distance(const Vector3& from, const Vector3& to);
    // Cubic Bezier point; t is not clamped.
    static Vector3 CubeBezier3(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

    // "{h}h", "{m}m" or "{s}s" (hours and seconds floored, minutes ceiled).
    // NaN shows as "0s"; beyond about 68 years either way (infinities too)
    // the text is that of the limit: "596523h", "-2147483520s".
    static std::string ToShortenedTimeString(float _value);
    // "1.5k", "2.5M" (one fractional digit), or the plain number below 1000.
    static std::string ToShortenedNumber(int number);
    // The whole number when _value is one, else exactly _digits fractional digits.
    static std::string ToRoundedString(float _value, int _digits);

private:
    static SeededRandom& Rng();
};

}  // namespace sky
