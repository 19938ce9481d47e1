#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One value of a notification's user info: a number, a string, a boolean or an array.
class Value {
public:
    using Array = std::vector<Value>;

    Value() = default;
    Value(bool value) : m_data(value) {}
    Value(int value) : m_data(static_cast<std::int64_t>(value)) {}
    Value(std::int64_t value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(float value) : m_data(static_cast<double>(value)) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(Array value) : m_data(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isBool() const { return std::holds_alternative<bool>(m_data); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_data); }
    bool isReal() const { return std::holds_alternative<double>(m_data); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(m_data); }
    bool isArray() const { return std::holds_alternative<Array>(m_data); }

    // Typed reads; a value of another kind answers the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInteger(std::int64_t fallback = 0) const;
    double toReal(double fallback = 0.0) const;
    std::string toString(const std::string& fallback = {}) const;
    const Array& toArray() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array> m_data;
};

using UserInfo = std::map<std::string, Value>;

struct Notification {
    std::string name;
    UserInfo userInfo;
};

// In-process notifications by name. Delivery is synchronous, on the posting
// thread; observers may be added or removed from any thread, also from inside
// a handler. An observer removed during a delivery is not called after its removal.
class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(std::string name, Handler handler);
    void removeObserver(ObserverId id);
    void post(const Notification& notification);
    void post(std::string name, UserInfo userInfo = {});

private:
    struct Observer;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;
    ObserverId m_nextId = 1;
};

}  // namespace platform
