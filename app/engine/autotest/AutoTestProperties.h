#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "autotest/AutoTestCompleteCalibrationData.h"
#include "platform/Value.h"

namespace app::autotest {

using Record = AutoTestCompleteCalibrationData;

// Who reads or writes a property: the program reads it from the request, the
// program writes it, the program writes it and then reads it back, or nobody
// (it is carried from the request to the reply unchanged).
enum class PropertyRole { Read, Written, WrittenThenRead, Echoed };

// The kinds, in the order of PropertyField's alternatives.
enum class PropertyKind { Int, Float, Double, Bool, Text, Date, NumberArray };

using PropertyField = std::variant<std::int32_t Record::*, float Record::*, double Record::*, bool Record::*,
                                   std::optional<std::string> Record::*, platform::Date Record::*,
                                   platform::Value::Array Record::*>;

struct PropertyInfo {
    std::string_view name;
    PropertyRole role;
    PropertyField field;

    PropertyKind kind() const { return static_cast<PropertyKind>(field.index()); }
};

// Every property of the record, in declaration order.
std::span<const PropertyInfo> autoTestProperties();
// The property of that exact name; null when none has it.
const PropertyInfo* findAutoTestProperty(std::string_view name);

// Sets a property from a request value of its kind. A value of another kind
// is refused (false, with the reason): int takes integers of any width within
// the 32-bit range; float and double take finite numbers within their range;
// bool takes booleans; text takes texts (a text the bus read as a date is
// taken back as its text); date takes dates; the knee-point list takes an
// array of finite numbers.
bool setProperty(Record& record, const PropertyInfo& property, const platform::Value& value, std::string* why);

// The value of a property for a reply; nothing for an absent text and for a
// number that is not finite (it could not travel).
std::optional<platform::Value> propertyValue(const Record& record, const PropertyInfo& property);

}  // namespace app::autotest
