#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "PreferenceRecord.h"

// The keys of the preference file: which field each one holds, its default
// and how it is written. One row per key, in the order of the file.
namespace app::shell::preference_keys {

using Record = preferenceSettingInformation;
using BooleanField = bool& (*)(Record&);
using IntegerField = std::int32_t& (*)(Record&);
using RealField = double& (*)(Record&);
using DateField = PreferenceDate& (*)(Record&);
using DictionaryField = SharedDictionary& (*)(Record&);
using Field = std::variant<BooleanField, IntegerField, RealField, DateField, DictionaryField>;

// Defaults of a missing or empty file.
enum class DateDefault { Now, NoDate };
struct KeepValue {};       // the field keeps what it holds
struct EmptyDictionary {};
using Default = std::variant<bool, std::int32_t, KeepValue, DateDefault, EmptyDictionary>;

struct Row {
    const char* key;
    Field field;
    Default fallback;
    // For the two dates that depend on a switch: when the switch is off, an
    // existing file gets "no date" instead of the field (the record keeps it).
    BooleanField writtenOnlyWhen = nullptr;
};

std::span<const Row> rows();

}  // namespace app::shell::preference_keys
