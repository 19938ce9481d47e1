#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A point in time to the millisecond, in UTC.
using Date = std::chrono::sys_time<std::chrono::milliseconds>;

// One value of a notification's user info or a property list: a boolean, a
// 32- or 64-bit integer, a real, a text, a date, an array or a dictionary.
// The integer width is kept because peers in other processes read it.
class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(std::int32_t value) : m_data(value) {}
    Value(std::int64_t value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(float value) : m_data(static_cast<double>(value)) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(Date value) : m_data(value) {}
    Value(Array value) : m_data(std::move(value)) {}
    Value(Dictionary value) : m_data(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isBool() const { return std::holds_alternative<bool>(m_data); }
    bool isInteger() const { return isInteger32() || isInteger64(); }
    bool isInteger32() const { return std::holds_alternative<std::int32_t>(m_data); }
    bool isInteger64() const { return std::holds_alternative<std::int64_t>(m_data); }
    bool isReal() const { return std::holds_alternative<double>(m_data); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(m_data); }
    bool isDate() const { return std::holds_alternative<Date>(m_data); }
    bool isArray() const { return std::holds_alternative<Array>(m_data); }
    bool isDictionary() const { return std::holds_alternative<Dictionary>(m_data); }

    // Typed reads; a value of another kind answers the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInteger(std::int64_t fallback = 0) const;
    double toReal(double fallback = 0.0) const;
    std::string toString(const std::string& fallback = {}) const;
    std::optional<Date> toDate() const;
    const Array& toArray() const;
    const Dictionary& toDictionary() const;

    // The kind, for messages: "boolean", "integer", "real", "text", ...
    std::string_view kindName() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, Date, Array, Dictionary>
        m_data;
};

using UserInfo = Value::Dictionary;

}  // namespace platform
