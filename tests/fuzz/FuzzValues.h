#pragma once

#include "FuzzChecks.h"
#include "platform/Value.h"

namespace fuzz {

// Every real in the value and below it finite.
inline void requireFiniteReals(const platform::Value& value) {
    if (value.isReal()) requireFinite(value.toReal());
    if (value.isArray()) {
        for (const platform::Value& item : value.toArray()) requireFiniteReals(item);
    }
    if (value.isDictionary()) {
        for (const auto& [key, item] : value.toDictionary()) requireFiniteReals(item);
    }
}

}  // namespace fuzz
