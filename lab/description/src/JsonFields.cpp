/*
 * Reads typed values out of parsed JSON and throws a FieldError with the path of the offending
 * field when one is missing, of the wrong type or out of range. Stepping to a child extends the
 * path, and the typed readers check a field before converting it. A Field only refers to its JSON
 * value, so the document must outlive the fields taken from it.
 */
#include "JsonFields.h"

#include <cmath>
#include <sstream>

namespace lab::json_fields {

namespace {

// The root has an empty path, so its children carry no leading dot: "panel" first, then
// "panel.white".
std::string childPath(const Field& object, const char* key) {
    return object.path.empty() ? std::string(key) : object.path + "." + key;
}

void requireObject(const Field& object) {
    if (!object.value.is_object()) fail(object, "expected an object");
}

std::string range(double low, double high) {
    std::ostringstream text;
    text << "from " << low << " to " << high;
    return text.str();
}

}  // namespace

void fail(const Field& field, const std::string& problem) {
    throw FieldError((field.path.empty() ? std::string("(document)") : field.path) + ": " + problem);
}

Field require(const Field& object, const char* key) {
    requireObject(object);
    const auto found = object.value.find(key);
    // There is no value to build a Field from, so the error is thrown here with the child's path
    // instead of going through fail.
    if (found == object.value.end()) throw FieldError(childPath(object, key) + ": missing");
    return {*found, childPath(object, key)};
}

std::optional<Field> optional(const Field& object, const char* key) {
    requireObject(object);
    const auto found = object.value.find(key);
    // Only an absent key counts as left out. A key set to null comes back as a field, and the
    // typed reader then rejects it.
    if (found == object.value.end()) return std::nullopt;
    return Field{*found, childPath(object, key)};
}

double number(const Field& field, double low, double high) {
    if (!field.value.is_number()) fail(field, "expected a number " + range(low, high));
    const double value = field.value.get<double>();
    // Both bounds are allowed values. NaN would pass both comparisons, hence the separate test for
    // a finite number.
    if (!std::isfinite(value) || value < low || value > high) fail(field, "expected a number " + range(low, high));
    return value;
}

std::int64_t integer(const Field& field, std::int64_t low, std::int64_t high) {
    const std::string expected = "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!field.value.is_number_integer()) fail(field, expected);
    // Compared before the conversion to a signed type, which would turn 18446744073709551615 into
    // -1.
    if (field.value.is_number_unsigned() && field.value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        fail(field, expected);
    const std::int64_t value = field.value.get<std::int64_t>();
    if (value < low || value > high) fail(field, expected);
    return value;
}

bool boolean(const Field& field) {
    if (!field.value.is_boolean()) fail(field, "expected true or false");
    return field.value.get<bool>();
}

std::string text(const Field& field) {
    if (!field.value.is_string()) fail(field, "expected a text");
    return field.value.get<std::string>();
}

Chromaticity chromaticity(const Field& field) {
    const std::string expected = "expected [x, y] with x and y above 0 and x + y at most 1";
    // The size is checked before the elements are taken, because indexing a constant JSON array
    // past its end is undefined.
    if (!field.value.is_array() || field.value.size() != 2) fail(field, expected);
    const Field xField{field.value[0], field.path + "[0]"};
    const Field yField{field.value[1], field.path + "[1]"};
    if (!xField.value.is_number() || !yField.value.is_number()) fail(field, expected);
    const Chromaticity c{xField.value.get<double>(), yField.value.get<double>()};
    // x + y = 1 is the straight red end of the spectrum locus; decimal coordinates
    // on it may add up to a hair above 1.
    constexpr double kLocusTolerance = 1e-9;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || c.x <= 0.0 || c.y <= 0.0 || c.x + c.y > 1.0 + kLocusTolerance)
        fail(field, expected);
    return c;
}

}  // namespace lab::json_fields
