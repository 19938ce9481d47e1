#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "lab/description/Colorimetry.h"

// Typed reads of a JSON document that name the offending field when it is
// missing or wrong ("panel.white: expected ...").
namespace lab::json_fields {

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Field {
    const nlohmann::json& value;
    std::string path;
};

Field require(const Field& object, const char* key);
std::optional<Field> optional(const Field& object, const char* key);

double number(const Field& field, double low, double high);
std::int64_t integer(const Field& field, std::int64_t low, std::int64_t high);
bool boolean(const Field& field);
std::string text(const Field& field);
Chromaticity chromaticity(const Field& field);

[[noreturn]] void fail(const Field& field, const std::string& problem);

}  // namespace lab::json_fields
