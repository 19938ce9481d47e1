/*
 * Reads a variant value as a wanted type: a kind that does not fit gives the caller's fallback, an
 * empty optional or an empty container. Integers and booleans convert into one another, while text
 * is never parsed and other kinds are never turned into text.
 */
#include "platform/Value.h"

namespace platform {

bool Value::toBool(bool fallback) const {
    if (const auto* value = std::get_if<bool>(&m_data)) return *value;
    if (isInteger()) return toInteger() != 0;
    return fallback;
}

// A real is neither rounded nor cut: toInteger() on 2.5 gives the fallback.
std::int64_t Value::toInteger(std::int64_t fallback) const {
    if (const auto* value = std::get_if<std::int64_t>(&m_data)) return *value;
    if (const auto* value = std::get_if<std::int32_t>(&m_data)) return *value;
    if (const auto* value = std::get_if<bool>(&m_data)) return *value ? 1 : 0;
    return fallback;
}

double Value::toReal(double fallback) const {
    if (const auto* value = std::get_if<double>(&m_data)) return *value;
    if (isInteger()) return static_cast<double>(toInteger());
    return fallback;
}

std::string Value::toString(const std::string& fallback) const {
    if (const auto* value = std::get_if<std::string>(&m_data)) return *value;
    return fallback;
}

std::optional<Date> Value::toDate() const {
    if (const auto* value = std::get_if<Date>(&m_data)) return *value;
    return std::nullopt;
}

const Value::Array& Value::toArray() const {
    // Static, because the method returns a reference that must outlive the call; every mismatch
    // shares this one object.
    static const Array empty;
    if (const auto* value = std::get_if<Array>(&m_data)) return *value;
    return empty;
}

const Value::Dictionary& Value::toDictionary() const {
    static const Dictionary empty;
    if (const auto* value = std::get_if<Dictionary>(&m_data)) return *value;
    return empty;
}

std::string_view Value::kindName() const {
    // Indexed by the variant's position, so the names must stay in the order of its alternatives.
    static constexpr std::string_view names[] = {"nothing", "boolean", "32-bit integer", "64-bit integer",
                                                 "real", "text", "date", "array", "dictionary"};
    return names[m_data.index()];
}

}  // namespace platform
