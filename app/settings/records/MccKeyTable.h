#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "ProfileData.h"

// The 39 keys of a ".mcc" JSON record in the order the writer emits them, each
// with its value form and the field it holds. The writer and the reader share it.
namespace app::records::mcc {

using IntegerField = std::int32_t& (*)(profileData&);
using FloatField = float& (*)(profileData&);
using DoubleField = double& (*)(profileData&);
using BoolField = bool& (*)(profileData&);
using StringField = std::optional<std::string>& (*)(profileData&);
// A manual white-point coordinate: written as "0.0" and read as 0 unless isManualWhitePoint.
struct ManualWhitePointField {
    DoubleField field;
};
struct KneePointsField {};

using KeyField = std::variant<IntegerField, FloatField, DoubleField, BoolField, StringField, ManualWhitePointField,
                              KneePointsField>;

struct KeyRow {
    std::string_view key;
    KeyField field;
};

std::span<const KeyRow> keyTable();

// The knee-point count a record can hold: 0..10.
std::int32_t boundedKneePointCount(std::int32_t count);

}  // namespace app::records::mcc
