/*
 * Compares stored values by walking two trees side by side: the value overload hands nested
 * dictionaries to the dictionary overload, which calls back for the value of each entry. Numbers
 * are matched exactly, with no tolerance, so two reals that differ in the last bit are unequal,
 * and a NaN is unequal even to itself.
 */
#include "screens/data/DictionaryEquality.h"

#include <algorithm>

namespace {

bool isNumeric(const platform::Value& value) { return value.isNumber() || value.isBool(); }

double numericValue(const platform::Value& value) {
    if (value.isBool()) return value.toBool() ? 1.0 : 0.0;
    if (value.isReal()) return value.toReal();
    return static_cast<double>(value.toInteger());
}

}  // namespace

bool numericallyEqual(const platform::Value& first, const platform::Value& second) {
    if (isNumeric(first) && isNumeric(second)) {
        // Integers beyond a double's exact range still compare exactly.
        if (first.isInteger() && second.isInteger()) return first.toInteger() == second.toInteger();
        return numericValue(first) == numericValue(second);
    }
    if (first.isArray() && second.isArray()) {
        const auto& a = first.toArray();
        const auto& b = second.toArray();
        // The sizes are tested first because std::equal with three iterators would read past the
        // end of a shorter second array.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](const platform::Value& x, const platform::Value& y) { return numericallyEqual(x, y); });
    }
    if (first.isDictionary() && second.isDictionary()) return numericallyEqual(first.toDictionary(), second.toDictionary());
    return first == second;
}

bool numericallyEqual(const platform::UserInfo& first, const platform::UserInfo& second) {
    // Equal sizes let the loop look in one direction: once each key of the first is found in the
    // second, the second has no key left over.
    if (first.size() != second.size()) return false;
    for (const auto& [key, value] : first) {
        const auto other = second.find(key);
        if (other == second.end() || !numericallyEqual(value, other->second)) return false;
    }
    return true;
}
