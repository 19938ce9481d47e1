#pragma once

// Ports records: the std::function members (and pointers, and the tables and
// texts the program fills) through which a screen or the engine facade
// reaches what the program wires to it. A function port that may stay empty
// is declared as ports::Optional, with the reason beside it; every other
// port must be set, every pointer non-null, every table and text non-empty. Each record lists its members in
// `visitPorts` (names for the messages), and the check below counts the
// record's members, so a member left out of the list is reported as well.
//
// audit() is called where a record is handed to what uses it: it logs the
// required ports that are empty and keeps them for the program's own test.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Logger.h"

namespace app::ports {

// A function port that may stay empty; an empty one answers its neutral value.
template <class Signature>
struct Optional : std::function<Signature> {
    using std::function<Signature>::function;
    using std::function<Signature>::operator=;
    Optional() = default;
    Optional(std::function<Signature> function) : std::function<Signature>(std::move(function)) {}
};

// A nested record that its receiver completes and checks where it hands it on
// (a panel the screen gives its own buttons): listed, not checked here.
template <class Record>
struct HandedOn {
    const Record& record;
};
template <class Record>
HandedOn<Record> handedOn(const Record& record) {
    return {record};
}

namespace detail {

template <class T>
constexpr bool isHandedOn = false;
template <class T>
constexpr bool isHandedOn<HandedOn<T>> = true;

template <class Signature>
std::true_type functionBase(const std::function<Signature>*);
std::false_type functionBase(const void*);
template <class T>
constexpr bool isFunction = decltype(functionBase(static_cast<const T*>(nullptr)))::value;

template <class Signature>
std::true_type optionalBase(const Optional<Signature>*);
std::false_type optionalBase(const void*);
template <class T>
constexpr bool isOptional = decltype(optionalBase(static_cast<const T*>(nullptr)))::value;

template <class T>
constexpr bool isPointer = std::is_pointer_v<T>;
template <class T>
constexpr bool isPointer<std::shared_ptr<T>> = true;

template <class T>
constexpr bool isFilled = false;
template <class T>
constexpr bool isFilled<std::optional<T>> = true;
template <class T>
constexpr bool isFilled<std::vector<T>> = true;
template <>
inline constexpr bool isFilled<std::string> = true;

template <class T>
concept Record = requires(const T& record) { record.visitPorts([](const char*, const auto&) {}); };

// Converts to any member type, to count a record's members by brace initialisation.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
constexpr bool bracesWith(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

template <class T, std::size_t N = 0>
constexpr std::size_t memberCount() {
    if constexpr (bracesWith<T>(std::make_index_sequence<N + 1>{})) {
        return memberCount<T, N + 1>();
    } else {
        return N;
    }
}

template <class T>
bool isEmpty(const std::optional<T>& value) {
    return !value.has_value();
}
template <class T>
bool isEmpty(const T& values) {
    return values.empty();
}

template <class T>
void collect(const T& record, const std::string& prefix, std::vector<std::string>& missing) {
    std::size_t listed = 0;
    record.visitPorts([&](const char* name, const auto& member) {
        using Member = std::decay_t<decltype(member)>;
        ++listed;
        if constexpr (isHandedOn<Member>) {
        } else if constexpr (Record<Member>) {
            collect(member, prefix + name + ".", missing);
        } else if constexpr (isFunction<Member>) {
            if (!isOptional<Member> && !member) missing.push_back(prefix + name);
        } else if constexpr (isPointer<Member>) {
            if (member == nullptr) missing.push_back(prefix + name);
        } else if constexpr (isFilled<Member>) {
            if (isEmpty(member)) missing.push_back(prefix + name);
        }
    });
    if (listed != memberCount<T>()) {
        missing.push_back(prefix + "(" + std::to_string(memberCount<T>() - listed) + " members not listed)");
    }
}

struct AuditLog {
    std::mutex mutex;
    std::vector<std::string> records;
    std::vector<std::string> missing;
};

inline AuditLog& auditLog() {
    static AuditLog log;
    return log;
}

}  // namespace detail

// The required ports of `record` that are empty, as "member" or "nested.member".
template <class T>
std::vector<std::string> missingPorts(const T& record) {
    std::vector<std::string> missing;
    detail::collect(record, "", missing);
    return missing;
}

// Logs and keeps the empty required ports of a record handed to `recordName`.
template <class T>
void audit(const char* recordName, const T& record) {
    const std::vector<std::string> missing = missingPorts(record);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        LV_LOG("%s has empty ports: %s", recordName, names.c_str());
    }
    detail::AuditLog& log = detail::auditLog();
    const std::lock_guard lock(log.mutex);
    log.records.emplace_back(recordName);
    for (const std::string& name : missing) log.missing.push_back(std::string(recordName) + "." + name);
}

// The names of the records audit() was given in this process, in order.
inline std::vector<std::string> auditedRecords() {
    detail::AuditLog& log = detail::auditLog();
    const std::lock_guard lock(log.mutex);
    return log.records;
}

// Every "Record.member" audit() found empty in this process.
inline std::vector<std::string> auditedMissingPorts() {
    detail::AuditLog& log = detail::auditLog();
    const std::lock_guard lock(log.mutex);
    return log.missing;
}

}  // namespace app::ports
