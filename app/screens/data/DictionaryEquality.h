#pragma once

#include "platform/Value.h"

// Equality of two stored dictionaries as the preference file compares them:
// the same keys and, key by key, equal values. Numbers and booleans compare by
// numeric value whatever their stored kind (2 equals 2.0, true equals 1);
// arrays and dictionaries compare element by element.
bool numericallyEqual(const platform::Value& first, const platform::Value& second);
bool numericallyEqual(const platform::UserInfo& first, const platform::UserInfo& second);
